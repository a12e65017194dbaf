// Undo and Redo. Every change function of document_edits.h records its own inverse here, sized
// by what it changed and never by the list: Mark All the flags it turned, a sort the order it
// left, a delete the task it took out, an import the tasks it appended. Each record is applied
// in place, both ways, so a step costs about what the command cost.
//
// The history is part of the document object but not of its contents: a copy of a document
// starts with an empty history that records nothing, and assigning contents to a document
// empties its history (a replaced list makes every recorded position meaningless) while
// recording stays as it was. Nothing is recorded until SetRecording(true): `ruru` never does.
#pragma once

#include "model/cursor_list.h"
#include "model/records.h"
#include "model/task_list.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace ruru {

struct RuruDocument;

// Positions of the tasks a change touched, in ascending order: a list while few, one bit per
// task once the bits take less room.
class PositionSet {
public:
    explicit PositionSet(std::size_t taskCount = 0) : universe(taskCount) {}
    void Add(std::size_t position) // ascending, each below taskCount
    {
        ++count;
        if (dense) {
            bits[position / 64] |= std::uint64_t{1} << (position % 64);
            return;
        }
        list.push_back(static_cast<std::uint32_t>(position));
        // Past one position in 32 the bits are smaller than the list.
        if (list.size() * 32 > universe)
            MakeDense();
    }
    // Add(position) when `add`; for a pass over many tasks where which ones change is as good
    // as random: once dense, no branch on `add`, whose mispredictions would cost more than the
    // change itself.
    void AddIf(std::size_t position, bool add)
    {
        if (!dense) {
            if (add)
                Add(position);
            return;
        }
        bits[position / 64] |= std::uint64_t{add} << (position % 64);
        count += std::size_t{add};
    }
    bool Empty() const { return count == 0; }
    std::size_t Bytes() const;
    template <typename Visit> void ForEach(Visit&& visit) const
    {
        if (!dense) {
            for (const std::uint32_t position : list)
                visit(static_cast<std::size_t>(position));
            return;
        }
        for (std::size_t word = 0; word < bits.size(); ++word)
            for (std::uint64_t rest = bits[word]; rest != 0; rest &= rest - 1)
                visit(word * 64 + static_cast<std::size_t>(__builtin_ctzll(rest)));
    }

private:
    void MakeDense();

    std::size_t universe;
    std::size_t count = 0;
    bool dense = false;
    std::vector<std::uint32_t> list;
    std::vector<std::uint64_t> bits;
};

// The records, one per kind of change. Each is its own inverse: applying it swaps what it
// holds with what the document holds, so the same record serves Undo and then Redo.
namespace undo {
struct TaskInserted { // Add Task: while undone, the task waits here
    std::size_t position = 0;
    std::optional<Task> task;
};
struct TaskSwapped { // Edit Task, and a single task's completed flag
    std::size_t position = 0;
    Task task;
};
struct FlagSwapped {
    std::size_t position = 0;
    std::int8_t completed = 0;
};
struct AllFlags { // Mark All: which flags it turned to `completed`
    std::int8_t completed = 0;
    PositionSet turned;
    std::vector<std::pair<std::uint32_t, std::int8_t>> odd; // turned flags that were not 0 or 1
    bool undone = false;
};
struct TasksRemoved { // Delete: positions before the delete, ascending; the tasks while deleted
    std::vector<std::size_t> positions;
    std::vector<Task> tasks;
    bool undone = false;
};
struct TasksOrdered { // a task sort: position i received the task from order[i]
    std::vector<std::uint32_t> order;
    bool undone = false;
};
struct TasksMoved { // a drag of rows: the arguments of the move, which is worked out again
    std::vector<std::uint32_t> positions;
    std::size_t before = 0;
    bool undone = false;
};
struct CategoriesOrdered {
    std::vector<std::uint32_t> order;
    bool undone = false;
};
struct TasksAppended { // Import: the count; the tasks while undone
    std::size_t count = 0;
    std::vector<Task> tasks;
    bool undone = false;
};
struct CategoriesAppended { // Add Category, Import's categories
    std::size_t count = 0;
    std::vector<std::string> names;
    bool undone = false;
};
struct CategoryMoved { // category delete (to "-", nothing appended) and rename (to the new name)
    std::string from;
    std::string to;
    bool appended = false;            // `to` was appended as an entry
    std::vector<std::size_t> entries; // the removed entries of `from`, ascending
    PositionSet tasks;                // the tasks that had `from`
    bool undone = false;
};
struct PrioritiesSwapped { // Set Category Priority: the tasks it changed and their other texts
    PositionSet tasks;
    // A byte per task, its text when that is one byte (the usual "1".."5"), so a category of
    // a million tasks costs a megabyte; kLongerText marks any other text, kept in `longer` in
    // task order.
    static constexpr char kLongerText = '\0';
    std::string bytes;
    std::vector<std::string> longer;

    std::size_t Bytes() const;
};
struct NameSwapped {
    std::string projectName;
};
struct ContentsSwapped { // a replace of the whole list: what the other side holds
    std::string header;
    std::string projectName;
    TaskList tasks;
    CursorList<Category> categories;
    std::int32_t taskCounter = 0;
};
using Record =
    std::variant<undo::TaskInserted, undo::TaskSwapped, undo::FlagSwapped, undo::AllFlags, undo::TasksRemoved,
                 undo::TasksOrdered, undo::CategoriesOrdered, undo::TasksAppended, undo::CategoriesAppended,
                 undo::CategoryMoved, undo::PrioritiesSwapped, undo::NameSwapped, undo::ContentsSwapped,
                 undo::TasksMoved>;
} // namespace undo

// What Undo and Redo leave behind for the window to show.
struct UndoOutcome {
    bool done = false;               // false: nothing to undo or redo
    std::string caption;             // the step's command, "Delete Task"
    std::optional<std::size_t> task; // the task the step touched, when it is in the list
    bool rows = false;               // false: at most `task` changed, and is shown or hidden as before
    bool categories = false;         // the category list changed, beyond categoryTail
    // Entries appended at the end of the category list (> 0) or taken from its end (< 0), when
    // `categories` is false: the box can follow entry by entry as the command itself did.
    std::ptrdiff_t categoryTail = 0;
    // The step only moved tasks (a drag of rows): MoveTasks' positions and place, and whether
    // this took the move back. Rows in the document's order can follow without a rebuild.
    struct TaskMove {
        std::vector<std::uint32_t> positions;
        std::size_t before = 0;
        bool back = false;
    };
    std::optional<TaskMove> moved = {};
};

class UndoHistory {
public:
    // Oldest steps go once the history holds more than either figure. A single step larger
    // than `bytes` is kept while it is the newest, so the last command can always be undone.
    struct Limits {
        std::size_t bytes = std::size_t{64} << 20;
        std::size_t steps = 1000;
    };

    UndoHistory() = default;
    UndoHistory(const UndoHistory&) {}
    UndoHistory(UndoHistory&&) noexcept = default;
    UndoHistory& operator=(const UndoHistory&)
    {
        Clear();
        return *this;
    }
    UndoHistory& operator=(UndoHistory&&) noexcept
    {
        Clear();
        return *this;
    }
    ~UndoHistory() = default;

    void SetRecording(bool on) { recording = on; }
    void SetLimits(Limits limits);
    bool Recording() const { return recording; }

    bool CanUndo() const { return !done.empty(); }
    bool CanRedo() const { return !undone.empty(); }
    // The command Undo (Redo) would take back; empty when there is none.
    std::string UndoCaption() const { return CanUndo() ? done.back().caption : std::string(); }
    std::string RedoCaption() const { return CanRedo() ? undone.back().caption : std::string(); }
    std::size_t Bytes() const { return bytes; }
    std::size_t StepCount() const { return done.size() + undone.size(); }

    // The document now holds what its file holds (after a save or a load): undoing or
    // redoing back to here clears `modified`.
    void MarkSaved() { savedAt = done.size(); }
    // No file holds any state of the history any more (it was deleted): nothing clears `modified`.
    void ForgetSavedPoint() { savedAt = kUnreachable; }
    // Forgets every step; the present becomes the saved point.
    void Clear();

    // Whether the newest step's change is in the document, kept up to date from here on: false
    // while it is undone, true once redone. A step the history lets go of keeps its last answer,
    // which then holds for good; with no step to follow (nothing recorded) the answer is true.
    std::shared_ptr<const bool> FollowNewestStep();

private:
    friend class UndoGroup;
    friend UndoOutcome UndoChange(RuruDocument& doc);
    friend UndoOutcome RedoChange(RuruDocument& doc);
    friend void Record(RuruDocument& doc, undo::Record record, std::size_t recordBytes);

    struct Cursors {
        std::ptrdiff_t task = -1;
        std::ptrdiff_t category = -1;
        std::int32_t taskCounter = 0;
    };
    struct Step {
        std::string caption;
        std::vector<undo::Record> records;
        Cursors before;
        Cursors after;
        std::size_t bytes = 0;
        std::shared_ptr<bool> inEffect; // when followed, see FollowNewestStep
    };

    void Push(Step step);
    void DropOldest();

    static constexpr std::size_t kUnreachable = static_cast<std::size_t>(-1);

    bool recording = false;
    Limits limits{};
    std::vector<Step> done;   // oldest first
    std::vector<Step> undone; // next to redo last
    std::size_t bytes = 0;
    std::size_t savedAt = 0; // done.size() at the saved point; kUnreachable once dropped
    // The step being recorded, while a group is open.
    std::optional<Step> open;
    int depth = 0;
};

// Makes every change made while it lives one step of the history, named `caption` ("Delete
// Task"). Groups nest: an inner group joins the outermost one and its caption is ignored. A
// change made outside any group is a step of its own, named by its change function. A group
// that saw no change leaves no step.
class UndoGroup {
public:
    UndoGroup(RuruDocument& doc, std::string_view caption);
    ~UndoGroup();
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

private:
    RuruDocument& doc;
};

// Takes back the newest step (puts back the oldest undone one). The contents, both cursors,
// taskCounter and `modified` end as they were before (after) that step; `modified` is false
// exactly at the saved point.
UndoOutcome UndoChange(RuruDocument& doc);
UndoOutcome RedoChange(RuruDocument& doc);

// For document_edits only: adds one record to the open group. Nothing when not recording.
void Record(RuruDocument& doc, undo::Record record, std::size_t recordBytes);

// Heap bytes a task holds, its record included, as the history counts them.
std::size_t TaskBytes(const Task& task);

} // namespace ruru
