/*
 * Keeps the category list and the category text stored in each task in step. Rename and delete
 * first drop the matching entries, then rewrite the tasks that carried the old name.
 */
#include "model/category_edits.h"

#include <algorithm>

namespace ruru {
namespace {

std::size_t RemoveCategoryEntries(RuruDocument& doc, const std::string& name)
{
    auto& items = doc.categories.items;
    const auto removed = std::erase_if(items, [&name](const Category& entry) { return entry.name == name; });
    // The erase bypasses the cursor, which could be left past the end; on the last entry (-1 if
    // none remain), a following Add() appends.
    doc.categories.Last();
    return removed;
}

void MoveTasks(RuruDocument& doc, const std::string& from, const std::string& to)
{
    doc.tasks.EditEach([&](Task& task) {
        if (task.category == from)
            task.category = to;
    });
}

} // namespace

bool HasCategory(const RuruDocument& doc, std::string_view name)
{
    const auto& items = doc.categories.items;
    return std::any_of(items.begin(), items.end(),
                       [name](const Category& entry) { return entry.name == name; });
}

CategoryAdd AppendNewCategory(RuruDocument& doc, const std::string& name)
{
    if (name.empty())
        return CategoryAdd::EmptyName;
    // The duplicate check is a complete traversal, which leaves the cursor on the last entry,
    // so the add below appends.
    const bool exists = HasCategory(doc, name);
    // Runs before the duplicate test, so a refused duplicate moves the cursor too, while an empty
    // name leaves it alone.
    doc.categories.Traversed();
    if (exists)
        return CategoryAdd::Duplicate;
    doc.categories.Add().name = name;
    return CategoryAdd::Added;
}

bool RenameCategory(RuruDocument& doc, const std::string& oldName, const std::string& newName)
{
    if (newName.empty() || newName == oldName)
        return false;
    // The names must not refer to strings inside doc: entries are erased here, yet oldName is read
    // again by MoveTasks.
    RemoveCategoryEntries(doc, oldName);
    doc.categories.Add().name = newName;
    MoveTasks(doc, oldName, newName);
    doc.modified = 1;
    return true;
}

std::size_t DeleteCategory(RuruDocument& doc, const std::string& name)
{
    const std::size_t removed = RemoveCategoryEntries(doc, name);
    MoveTasks(doc, name, kDeletedCategory);
    // Set even when no entry matched and 0 is returned, as tasks may still have carried the name.
    doc.modified = 1;
    return removed;
}

} // namespace ruru
