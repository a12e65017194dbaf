#include "model/task_list.h"

#include "model/apply_order.h"
#include "model/text_rules.h"

#include <utility>

namespace ruru {

std::int32_t TaskPoints(std::string_view priority)
{
    if (priority.empty() || priority == "-")
        return 2;
    return ParseNumber(priority);
}

void TaskList::Add(Task task)
{
    const auto at = static_cast<std::size_t>(list_.cursor + 1);
    points_.insert(points_.begin() + static_cast<std::ptrdiff_t>(at), TaskPoints(task.priority));
    completed_.insert(completed_.begin() + static_cast<std::ptrdiff_t>(at), task.completed);
    list_.Add() = std::move(task);
}

void TaskList::Append(Task task)
{
    points_.push_back(TaskPoints(task.priority));
    completed_.push_back(task.completed);
    list_.items.push_back(std::move(task));
}

void TaskList::Delete()
{
    if (list_.cursor < 0)
        return;
    points_.erase(points_.begin() + list_.cursor);
    completed_.erase(completed_.begin() + list_.cursor);
    list_.Delete();
}

void TaskList::Clear()
{
    list_.Clear();
    points_.clear();
    completed_.clear();
}

void TaskList::Reserve(std::size_t count)
{
    list_.items.reserve(count);
    points_.reserve(count);
    completed_.reserve(count);
}

void TaskList::Reorder(std::vector<std::uint32_t>& order)
{
    std::vector<std::int32_t> points(order.size());
    std::vector<std::int8_t> completed(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        points[i] = points_[order[i]];
        completed[i] = completed_[order[i]];
    }
    points_ = std::move(points);
    completed_ = std::move(completed);
    ApplyOrder(list_.items, order);
}

} // namespace ruru
