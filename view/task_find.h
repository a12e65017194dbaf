// The find field's searches. A search runs on a thread of its own while the person types on;
// the next change of the text stops it and starts another, so a long list never holds up a
// key. The searches only read the tasks: every document change waits for them first
// (SettleFind), which the dispatch does before any event that is not typing into the field.
#pragma once

#include "platform/list_rows.h"
#include "view/task_rows.h"

#include <cstdint>
#include <future>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace ruru {

struct AppContext;

// The control event type with which a finished search reports back to the main window.
inline constexpr int kFindReady = 100;

// What the shown rows were found as: a text that holds `folded` finds only tasks among them,
// as long as the category and the list are still the same.
struct ShownFind {
    std::string folded;
    std::string category;          // the View box's entry
    std::uint64_t listChanges = 0; // TaskList::Changes() of the list searched
    std::vector<std::uint32_t> positions;
};

struct FindSearch {
    std::string text; // the field's text it looks for
    FindText find;    // that text folded
    std::string category;
    std::uint64_t listChanges = 0;
    std::stop_source stop;
    std::future<FoundRows> found; // ready before the search reports back
    std::future<void> work;       // the thread; ready once it no longer reads the tasks
};

struct TaskFind {
    std::string shownText; // the field's text the rows were built for; empty: no finding
    // Set while the shown rows come from a search; superseded searches may still read it.
    std::shared_ptr<const ShownFind> shown;
    std::unique_ptr<FindSearch> running;
    std::vector<std::unique_ptr<FindSearch>> superseded; // stopped; may still be ending
    ~TaskFind();
};

// The find field's text changed: supersedes the running search and starts one for the text.
void StartFind(AppContext& ctx);
// A search reported back: shows its rows when it is still the newest.
void TakeFoundRows(AppContext& ctx);
// Waits for every search; the newest one's rows are shown. Afterwards no thread reads the
// document.
void SettleFind(AppContext& ctx);
// Stops every search without showing anything and waits for them to end; the rows shown are
// no longer taken for found ones.
void StopFind(AppContext& ctx);

} // namespace ruru
