/*
 * Keeps three vectors in step: the task records, their points and their completed flags, so that
 * entry i of each speaks of the same task. Methods that add, drop or rearrange records do the same
 * to the two figure vectors. Points are worked out from the priority when a record enters and
 * merely carried along when it moves within the list. The bulk methods pass over the list without
 * checking the positions they are given, so callers must keep to the stated order and bounds.
 */
#include "model/task_list.h"

#include "model/apply_order.h"
#include "model/memory_advice.h"
#include "model/move_together.h"
#include "model/text_rules.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace ruru {

std::int32_t TaskPoints(std::string_view priority)
{
    if (priority.empty() || priority == "-")
        return 2;
    return ParseNumber(priority);
}

TaskList& TaskList::operator=(const TaskList& other)
{
    // The copy is complete before this list is touched, and the move assignment then sets the
    // change count.
    if (this != &other)
        *this = TaskList(other);
    return *this;
}

TaskList& TaskList::operator=(TaskList&& other) noexcept
{
    // With counts 7 and 3 the result is 8, so a count remembered from either list no longer
    // matches.
    const std::uint64_t after = std::max(changes, other.changes) + 1;
    records = std::move(other.records);
    points = std::move(other.points);
    flags = std::move(other.flags);
    changes = after;
    return *this;
}

void TaskList::Add(Task task)
{
    ++changes;
    // Taken before records.Add moves the cursor. Without a cursor, -1 + 1 gives the front.
    const auto at = static_cast<std::size_t>(records.cursor + 1);
    points.insert(points.begin() + static_cast<std::ptrdiff_t>(at), TaskPoints(task.priority));
    flags.insert(flags.begin() + static_cast<std::ptrdiff_t>(at), task.completed);
    // Comes last because the lines above still read the task's priority and flag.
    records.Add() = std::move(task);
}

void TaskList::Append(Task task)
{
    ++changes;
    points.push_back(TaskPoints(task.priority));
    flags.push_back(task.completed);
    records.items.push_back(std::move(task));
}

void TaskList::Delete()
{
    if (records.cursor < 0)
        return;
    ++changes;
    // The figures go first, while the cursor still names the record to remove.
    points.erase(points.begin() + records.cursor);
    flags.erase(flags.begin() + records.cursor);
    records.Delete();
}

std::vector<Task> TaskList::DeleteAt(std::span<const std::size_t> positions)
{
    ++changes;
    auto& items = records.items;
    std::vector<Task> removed;
    removed.reserve(positions.size());
    std::size_t kept = 0;
    std::size_t next = 0; // the first entry of positions not yet passed
    for (std::size_t at = 0; at < items.size(); ++at) {
        // Only the next position is compared, which is why they must ascend without repeats: a
        // repeated one would never match again and block all those after it.
        if (next < positions.size() && positions[next] == at) {
            removed.push_back(std::move(items[at]));
            ++next;
            continue;
        }
        // Until the first removal each record is already in place, and moving it onto itself is
        // avoided.
        if (kept != at) {
            items[kept] = std::move(items[at]);
            points[kept] = points[at];
            flags[kept] = flags[at];
        }
        ++kept;
    }
    items.resize(kept);
    points.resize(kept);
    flags.resize(kept);
    records.Last();
    return removed;
}

void TaskList::InsertAt(std::span<const std::size_t> positions, std::vector<Task> tasks)
{
    ++changes;
    auto& items = records.items;
    const std::size_t total = items.size() + tasks.size();
    items.resize(total);
    points.resize(total);
    flags.resize(total);
    // From the back, so every record moves once and lands behind the ones still to move.
    std::size_t from = total - tasks.size(); // one past the last old record not yet moved
    std::size_t next = positions.size();     // one past the last insert not yet placed
    // Inserting X, Y at 0, 2 into A, B fills from the back: B to 3, Y to 2, A to 1, X to 0. Once
    // the last insert is placed, the records in front already stand right and the loop ends.
    for (std::size_t at = total; at-- > 0 && next > 0;) {
        if (positions[next - 1] == at) {
            --next;
            items[at] = std::move(tasks[next]);
            points[at] = TaskPoints(items[at].priority);
            flags[at] = items[at].completed;
            continue;
        }
        --from;
        items[at] = std::move(items[from]);
        points[at] = points[from];
        flags[at] = flags[from];
    }
}

void TaskList::Weave(std::span<const std::uint32_t> plan, TaskList& others)
{
    auto& items = records.items;
    const std::size_t total = plan.size();
    // A shorter plan does not cut the list yet, since it may still name records beyond its own
    // length; the resize at the end does that.
    if (total > items.size()) {
        Reserve(total, AdviseLargePages);
        items.resize(total);
        points.resize(total);
        flags.resize(total);
    }
    const auto take = [&](std::size_t at, std::size_t from) {
        items[at] = std::move(items[from]);
        points[at] = points[from];
        flags[at] = flags[from];
    };
    // An own record that moves to the front lands where an own record stood that went further
    // to the front already (own records keep their order), or one that is dropped: front to
    // back, each place is free when it is written.
    for (std::size_t at = 0; at < total; ++at) {
        // Entries from others also exceed their place, so they are ruled out first. An own record
        // already at its place is left alone by both passes.
        if (plan[at] < kFromOthers && plan[at] > at)
            take(at, plan[at]);
    }
    // The rest moves to the back or comes from `others`: back to front, for the same reason.
    for (std::size_t at = total; at-- > 0;) {
        // Must wait for the first pass: with plan 1, 2, kFromOthers | 0 on three records, place 2
        // is free only once its record has moved to place 1.
        if (plan[at] >= kFromOthers) {
            const std::uint32_t from = plan[at] & ~kFromOthers;
            items[at] = std::move(others.records.items[from]);
            points[at] = others.points[from];
            flags[at] = others.flags[from];
        } else if (plan[at] < at) {
            take(at, plan[at]);
        }
    }
    items.resize(total);
    points.resize(total);
    flags.resize(total);
    records.Last();
}

std::vector<Task> TaskList::TakeTail(std::size_t count)
{
    ++changes;
    auto& items = records.items;
    const auto first = items.end() - static_cast<std::ptrdiff_t>(count);
    std::vector<Task> tail(std::make_move_iterator(first), std::make_move_iterator(items.end()));
    items.erase(first, items.end());
    points.resize(items.size());
    flags.resize(items.size());
    // The size is made signed before subtracting, so an emptied list gives -1, no cursor.
    records.cursor = std::min<std::ptrdiff_t>(records.cursor, static_cast<std::ptrdiff_t>(items.size()) - 1);
    return tail;
}

void TaskList::Clear()
{
    ++changes;
    records.Clear();
    points.clear();
    flags.clear();
}

void TaskList::Reserve(std::size_t count)
{
    records.items.reserve(count);
    points.reserve(count);
    flags.reserve(count);
}

void TaskList::Reserve(std::size_t count, const std::function<void(const void*, std::size_t)>& prepare)
{
    std::vector<Task>& items = records.items;
    if (count > items.capacity()) {
        std::vector<Task> grown;
        grown.reserve(count);
        // Sees the full capacity, which may exceed count. The insert below fits in it, so the
        // storage prepared here is the one the list keeps.
        prepare(grown.data(), grown.capacity() * sizeof(Task));
        grown.insert(grown.end(), std::make_move_iterator(items.begin()),
                     std::make_move_iterator(items.end()));
        items = std::move(grown);
    }
    // The records have room by now, so this only grows the points and flags.
    Reserve(count);
}

std::size_t TaskList::Move(std::span<const std::uint32_t> positions, std::size_t before)
{
    before = std::min(before, Count());
    MoveTogether(records.items, positions, before);
    MoveTogether(points, positions, before);
    MoveTogether(flags, positions, before);
    return MoveLanding(positions, before);
}

void TaskList::Unmove(std::span<const std::uint32_t> positions, std::size_t before)
{
    // A move leaves the count unchanged, so this clamps to the same place as Move did.
    before = std::min(before, Count());
    MoveApart(records.items, positions, before);
    MoveApart(points, positions, before);
    MoveApart(flags, positions, before);
}

void TaskList::Reorder(std::vector<std::uint32_t>& order)
{
    ++changes;
    std::vector<std::int32_t> movedPoints(order.size());
    std::vector<std::int8_t> movedFlags(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        movedPoints[i] = points[order[i]];
        movedFlags[i] = flags[order[i]];
    }
    points = std::move(movedPoints);
    flags = std::move(movedFlags);
    // Comes last because it uses up the order that the loop above reads.
    ApplyOrder(records.items, order);
}

} // namespace ruru
