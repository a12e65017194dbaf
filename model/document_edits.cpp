// Each change walks the lists once, so a category used by 100k tasks costs one pass.
#include "model/document_edits.h"

#include <algorithm>
#include <utility>

namespace ruru {

namespace {

void RecategoriseTasks(RuruDocument& doc, const std::string& from, const std::string& to)
{
    doc.tasks.EditEach([&](Task& task) {
        if (task.category == from)
            task.category = to;
    });
}

void RemoveCategoryEntries(RuruDocument& doc, const std::string& name)
{
    auto& categories = doc.categories;
    std::erase_if(categories.items, [&name](const Category& category) { return category.name == name; });
    categories.cursor =
        std::min<std::ptrdiff_t>(categories.cursor, static_cast<std::ptrdiff_t>(categories.items.size()) - 1);
}

} // namespace

void AddNumberedTask(RuruDocument& doc, Task task)
{
    task.index = ++doc.taskCounter;
    doc.tasks.Add(std::move(task));
}

void EditTask(RuruDocument& doc, std::size_t position, const Task& fields)
{
    doc.tasks.EditAt(position, [&fields](Task& task) {
        const std::int32_t index = task.index;
        task = fields;
        task.index = index;
    });
}

void SetTaskCompleted(RuruDocument& doc, std::size_t position, std::int8_t value)
{
    doc.tasks.EditAt(position, [value](Task& task) { task.completed = value; });
}

void DeleteTasks(RuruDocument& doc, std::vector<std::size_t> positions)
{
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    doc.tasks.DeleteAt(positions);
}

bool HasCategory(const RuruDocument& doc, std::string_view name)
{
    const auto& items = doc.categories.items;
    return std::any_of(items.begin(), items.end(),
                       [name](const Category& category) { return category.name == name; });
}

CategoryAdd AppendNewCategory(RuruDocument& doc, const std::string& name)
{
    if (name.empty())
        return CategoryAdd::EmptyName;
    // The duplicate check is a complete traversal, which leaves the cursor on the last entry,
    // so the add below appends.
    const bool exists = HasCategory(doc, name);
    doc.categories.Traversed();
    if (exists)
        return CategoryAdd::Duplicate;
    doc.categories.Add().name = name;
    return CategoryAdd::Added;
}

void DeleteCategory(RuruDocument& doc, const std::string& name)
{
    RemoveCategoryEntries(doc, name);
    RecategoriseTasks(doc, name, kDeletedCategory);
}

void RenameCategory(RuruDocument& doc, const std::string& oldName, const std::string& newName)
{
    RemoveCategoryEntries(doc, oldName);
    doc.categories.items.push_back(Category{newName});
    RecategoriseTasks(doc, oldName, newName);
}

void SetCategoryPriority(RuruDocument& doc, const std::string& name, const std::string& priority)
{
    doc.tasks.EditEach([&](Task& task) {
        if (task.category == name)
            task.priority = priority;
    });
}

} // namespace ruru
