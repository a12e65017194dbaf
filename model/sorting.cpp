// The engine only computes an order, so the records are moved exactly once each, along the
// cycles of that order, and never copied.
#include "model/sorting.h"

#include "model/sort_range.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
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

// Puts items[order[i]] at position i. order is consumed: a finished position is marked by
// pointing at itself.
template <typename T> void ApplyOrder(std::vector<T>& items, std::vector<std::uint32_t>& order)
{
    for (std::uint32_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        T held = std::move(items[start]);
        std::uint32_t at = start;
        while (order[at] != start) {
            const std::uint32_t from = order[at];
            items[at] = std::move(items[from]);
            order[at] = at;
            at = from;
        }
        items[at] = std::move(held);
        order[at] = at;
    }
}

template <typename T, typename KeyOf> void SortList(CursorList<T>& list, SortRule rule, KeyOf keyOf)
{
    if (list.Count() < 2)
        return;
    list.Last();
    std::vector<std::string_view> keys;
    keys.reserve(list.Count());
    for (const T& item : list.items)
        keys.push_back(keyOf(item));
    std::vector<std::uint32_t> order = SortRange(keys, rule);
    keys.clear(); // the views die with the moves below
    if (order.size() == list.Count())
        ApplyOrder(list.items, order);
}

} // namespace

void SortTasks(RuruDocument& doc, int direction)
{
    doc.modified = 1;
    const std::optional<SortRule> rule = RuleOf(direction);
    if (!rule)
        return;
    SortList(doc.tasks, *rule, [](const Task& task) { return std::string_view(task.text); });
}

void SortCategories(RuruDocument& doc, int direction)
{
    doc.modified = 1;
    const std::optional<SortRule> rule = RuleOf(direction);
    if (rule)
        SortList(doc.categories, *rule,
                 [](const Category& category) { return std::string_view(category.name); });
    doc.categories.Traversed();
}

} // namespace ruru
