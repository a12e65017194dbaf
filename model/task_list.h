// The tasks in list order with one cursor, under the rules of CursorList, and beside every
// record the two figures the completion report adds up: the task's points and its completed
// flag. Records change only through this type, so the figures cannot fall out of step with
// them, and the report reads five bytes a task instead of whole records.
#pragma once

#include "model/cursor_list.h"
#include "model/records.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace ruru {

// Points of one task: 2 for an empty priority or "-", else the number at its start.
std::int32_t TaskPoints(std::string_view priority);

class TaskList {
public:
    TaskList() = default;
    TaskList(const TaskList&) = default;
    TaskList(TaskList&&) noexcept = default;
    // Changes() of the list assigned to grows past both: a list put in place of another never
    // passes for it.
    TaskList& operator=(const TaskList& other);
    TaskList& operator=(TaskList&& other) noexcept;
    ~TaskList() = default;

    std::size_t Count() const { return records.Count(); }
    bool Empty() const { return records.Empty(); }
    const std::vector<Task>& Items() const { return records.items; }
    const Task& operator[](std::size_t position) const { return records.items[position]; }
    std::ptrdiff_t Cursor() const { return records.cursor; } // -1: none
    const Task* Current() const { return records.Current(); }

    void Reset() { records.Reset(); }
    bool Next() { return records.Next(); }
    void First() { records.First(); }
    void Last() { records.Last(); }
    void Traversed() { records.Traversed(); }
    void SetCursor(std::ptrdiff_t cursor) { records.cursor = cursor; } // -1..Count()-1
    // Grows with every change of the records (not of the cursor): what was found in the list
    // still holds while this stays the same.
    std::uint64_t Changes() const { return changes; }

    // Inserts `task` after the cursor's task (at the front when on none); the cursor goes on it.
    void Add(Task task);
    // Removes the cursor's task; the cursor moves as CursorList::Delete says.
    void Delete();
    // Removes the tasks at `positions` (ascending, no repeats, each below Count()) in one pass
    // and hands them back in that order; the cursor ends on the last task (none when the list
    // became empty).
    std::vector<Task> DeleteAt(std::span<const std::size_t> positions);
    // The reverse of DeleteAt: tasks[i] lands at positions[i] (ascending, positions of the
    // list after the insert), in one pass; the cursor stays on its position.
    void InsertAt(std::span<const std::size_t> positions, std::vector<Task> tasks);
    // Makes the list the sequence that `plan` names, in place: an entry below kFromOthers is
    // the position of one of the list's own records, and those rise through the plan; an entry
    // kFromOthers | i takes record i of `others`, moved out. Own records the plan leaves out are
    // dropped.
    // Each record moves at most once, and the storage stays unless the result outgrows it.
    // The cursor ends on the last task.
    static constexpr std::uint32_t kFromOthers = 0x80000000U;
    void Weave(std::span<const std::uint32_t> plan, TaskList& others);
    // Removes the last `count` tasks and hands them back in list order; the cursor stays on
    // its position, or on the new last task when its own went.
    std::vector<Task> TakeTail(std::size_t count);
    void Clear();
    void Reserve(std::size_t count);
    // As Reserve; when the records must move, prepare(begin, bytes) first sees the new storage
    // they move into, untouched yet (to ask for large pages on it, say).
    void Reserve(std::size_t count, const std::function<void(const void*, std::size_t)>& prepare);

    // Appends at the end; the cursor stays where it is.
    void Append(Task task);
    // Appends a record that fill(Task&) fills in place; when fill answers false the record is
    // dropped again and false returned. The cursor stays where it is.
    template <typename Fill> bool AppendWith(Fill&& fill)
    {
        Task& task = records.items.emplace_back();
        ++changes;
        if (!fill(task)) {
            records.items.pop_back();
            return false;
        }
        points.push_back(TaskPoints(task.priority));
        flags.push_back(task.completed);
        return true;
    }

    // edit(Task&) on the cursor's task; nothing without a cursor.
    template <typename Edit> void EditCurrent(Edit&& edit)
    {
        if (records.cursor >= 0)
            EditAt(static_cast<std::size_t>(records.cursor), edit);
    }
    template <typename Edit> void EditAt(std::size_t position, Edit&& edit)
    {
        edit(records.items[position]);
        ++changes;
        Tally(position);
    }
    // Only the completed flag, so the points are not worked out again.
    void SetCompleted(std::size_t position, std::int8_t completed)
    {
        records.items[position].completed = completed;
        flags[position] = completed;
    }
    // edit(Task&) on every task in list order.
    template <typename Edit> void EditEach(Edit&& edit)
    {
        for (std::size_t position = 0; position < records.items.size(); ++position)
            EditAt(position, edit);
    }

    // Position i receives the record that was at order[i]. order must hold every position
    // once; it is used up. The cursor stays on its position.
    void Reorder(std::vector<std::uint32_t>& order);
    // Moves the tasks at `positions` (ascending, no repeats, each below Count()) so that they
    // stand together, in their order, before the task that was at `before` (at the end for
    // Count()). Only the tasks between the first moved one and the landing place move. Answers
    // where the first moved task landed. The cursor stays on its position.
    std::size_t Move(std::span<const std::uint32_t> positions, std::size_t before);
    // Takes back Move(positions, before).
    void Unmove(std::span<const std::uint32_t> positions, std::size_t before);

    // One entry per task, in list order.
    std::span<const std::int32_t> Points() const { return points; }
    std::span<const std::int8_t> CompletedFlags() const { return flags; }

private:
    void Tally(std::size_t position)
    {
        const Task& task = records.items[position];
        points[position] = TaskPoints(task.priority);
        flags[position] = task.completed;
    }

    CursorList<Task> records;
    std::vector<std::int32_t> points;
    std::vector<std::int8_t> flags;
    std::uint64_t changes = 0;
};

} // namespace ruru
