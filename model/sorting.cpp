// The engine only computes an order; the records are then moved into it once each.
#include "model/sorting.h"

#include "model/apply_order.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ruru {
namespace {

void SortCategoryList(CursorList<Category>& list, SortDirection direction)
{
    if (list.Count() < 2)
        return;
    list.Last();
    std::vector<std::uint32_t> order = SortRange(std::span<const Category>(list.items), direction);
    // SortRange answers an empty order when there are too many records to sort. The sizes then
    // differ and the list keeps its order.
    if (order.size() == list.Count())
        ApplyOrder(list.items, order);
}

} // namespace

void SortTasks(RuruDocument& doc, SortDirection direction)
{
    doc.modified = 1;
    TaskList& tasks = doc.tasks;
    // The document is already marked modified here, but with fewer than two tasks the cursor stays
    // where it was.
    if (tasks.Count() < 2)
        return;
    tasks.Last();
    std::vector<std::uint32_t> order = SortRange(std::span<const Task>(tasks.Items()), direction);
    if (order.size() == tasks.Count())
        tasks.Reorder(order);
}

void SortCategories(RuruDocument& doc, SortDirection direction)
{
    doc.modified = 1;
    SortCategoryList(doc.categories, direction);
    // Runs for short lists too, where the helper returned before touching the cursor.
    doc.categories.Traversed();
}

} // namespace ruru
