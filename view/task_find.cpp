/*
 * Searches the tasks on another thread, so that typing in the find field does not hold up the
 * window. StartFind puts the running search aside and launches a new one, whose end posts
 * kFindReady; TakeFoundRows shows the rows then, while SettleFind waits for them. Searches read
 * the document's tasks in place, so they must be ended through SettleFind or StopFind before the
 * list changes.
 */
#include "view/task_find.h"

#include "model/text_find.h"
#include "view/context.h"
#include "view/main_window.h"
#include "view/task_list_view.h"

#include <chrono>
#include <utility>

namespace ruru {

namespace {

void ForgetEndedSearches(TaskFind& find)
{
    std::erase_if(find.superseded, [](const std::unique_ptr<FindSearch>& search) {
        return !search->work.valid() ||
               search->work.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
}

void Supersede(TaskFind& find)
{
    if (!find.running)
        return;
    find.running->stop.request_stop();
    // Kept, not destroyed: the destructor of a std::async future blocks until its work ends.
    find.superseded.push_back(std::move(find.running));
}

void WaitForSuperseded(TaskFind& find)
{
    for (const auto& search : find.superseded) {
        if (search->work.valid())
            search->work.wait();
    }
    find.superseded.clear();
}

void ShowFound(AppContext& ctx, FindSearch& search)
{
    // Runs a deferred search right here; without this, found.get() would wait forever.
    search.work.wait();
    FoundRows found = search.found.get();
    ctx.find.shownText = std::move(search.text);
    ctx.find.shown.reset();
    if (!search.find.folded.empty())
        ctx.find.shown = std::make_shared<const ShownFind>(
            ShownFind{std::move(search.find.folded), std::move(search.category), search.listChanges,
                      std::move(found.positions)});
    ShowTaskRows(ctx, std::move(found.rows));
}

// The shown tasks when every task `search` can find is among them; null when all must be
// looked at.
std::shared_ptr<const ShownFind> NarrowedFrom(const TaskFind& find, const FindSearch& search)
{
    // Positions hold only for the same category and an unchanged list. After "re", a search for
    // "rep" can look among the shown tasks, but one for "er" cannot.
    const ShownFind* shown = find.shown.get();
    if (shown == nullptr || shown->category != search.category || shown->listChanges != search.listChanges ||
        search.find.folded.find(shown->folded) == std::string::npos)
        return nullptr;
    return find.shown;
}

} // namespace

TaskFind::~TaskFind()
{
    Supersede(*this);
    WaitForSuperseded(*this);
}

void StartFind(AppContext& ctx)
{
    TaskFind& find = ctx.find;
    std::string text = platform::ControlText(ctx.gui, kMainWindow, kFindField);
    if (find.running && find.running->text == text)
        return;
    Supersede(find);
    ForgetEndedSearches(find);
    // With "a" shown and "ab" running, going back to "a" only stops "ab".
    if (text == find.shownText)
        return; // back to what the rows show already
    auto search = std::make_unique<FindSearch>();
    search->find = MakeFindText(text);
    search->text = std::move(text);
    search->category = platform::SelectedEntryText(ctx.gui, kMainWindow, kCategoryBox);
    search->listChanges = ctx.doc.tasks.Changes();
    std::promise<FoundRows> found;
    search->found = found.get_future();
    // `among` shares ownership, so the old positions outlive a change of find.shown.
    search->work = std::async(
        std::launch::async | std::launch::deferred,
        [&tasks = ctx.doc.tasks.Items(), &gui = ctx.gui, among = NarrowedFrom(find, *search),
         findText = search->find, category = search->category, stop = search->stop.get_token(),
         found = std::move(found)]() mutable {
            const std::string* inCategory = category == kAllCategories ? nullptr : &category;
            FoundRows rows;
            if (findText.folded.empty())
                rows.rows = PackTaskRows(tasks, inCategory, nullptr, stop);
            else
                rows = FindTaskRows(tasks, inCategory, findText, among ? &among->positions : nullptr, stop);
            // Set before the event is posted, or TakeFoundRows could come too early, and no second
            // event would follow.
            found.set_value(std::move(rows));
            platform::PostEventFromAnyThread(
                gui, platform::Event{kMainWindow, platform::EventKind::Control, kFindField, kFindReady});
        });
    find.running = std::move(search);
    // Without a thread to spare the search runs here, and is shown at once.
    if (find.running->work.wait_for(std::chrono::seconds(0)) == std::future_status::deferred)
        SettleFind(ctx);
}

void TakeFoundRows(AppContext& ctx)
{
    TaskFind& find = ctx.find;
    ForgetEndedSearches(find);
    // The event may come from a superseded search while the newer one still runs.
    if (!find.running || find.running->found.wait_for(std::chrono::seconds(0)) == std::future_status::timeout)
        return;
    const std::unique_ptr<FindSearch> search = std::move(find.running);
    ShowFound(ctx, *search);
}

void SettleFind(AppContext& ctx)
{
    TaskFind& find = ctx.find;
    WaitForSuperseded(find);
    if (!find.running)
        return;
    const std::unique_ptr<FindSearch> search = std::move(find.running);
    ShowFound(ctx, *search);
}

// Drops a running search without showing its rows, and the next one looks at all tasks.
void StopFind(AppContext& ctx)
{
    Supersede(ctx.find);
    WaitForSuperseded(ctx.find);
    ctx.find.shown.reset();
}

} // namespace ruru
