// The engine only computes an order; the records are then moved into it once each.
#include "model/sorting.h"

#include "model/apply_order.h"
#include "model/sort_range.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ruru {
namespace {

std::optional<SortRule> RuleOf(int direction)
{
    if (direction == kSortAscending)
        return SortRule::Ascending;
    if (direction == kSortDescending)
        return SortRule::Descending;
    return std::nullopt;
}

void SortCategoryList(CursorList<Category>& list, SortRule rule)
{
    if (list.Count() < 2)
        return;
    list.Last();
    std::vector<std::uint32_t> order = SortRange(std::span<const Category>(list.items), rule);
    if (order.size() == list.Count())
        ApplyOrder(list.items, order);
}

} // namespace

void SortTasks(RuruDocument& doc, int direction)
{
    doc.modified = 1;
    const std::optional<SortRule> rule = RuleOf(direction);
    TaskList& tasks = doc.tasks;
    if (!rule || tasks.Count() < 2)
        return;
    tasks.Last();
    std::vector<std::uint32_t> order = SortRange(std::span<const Task>(tasks.Items()), *rule);
    if (order.size() == tasks.Count())
        tasks.Reorder(order);
}

void SortCategories(RuruDocument& doc, int direction)
{
    doc.modified = 1;
    const std::optional<SortRule> rule = RuleOf(direction);
    if (rule)
        SortCategoryList(doc.categories, *rule);
    doc.categories.Traversed();
}

} // namespace ruru
