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

bool HasCategory(const RuruDocument& doc, std::string_view name)
{
    const auto& items = doc.categories.items;
    return std::any_of(items.begin(), items.end(),
                       [name](const Category& category) { return category.name == name; });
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
