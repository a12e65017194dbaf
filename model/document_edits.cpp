// Each change walks the lists once, so a category used by 100k tasks costs one pass. A sort
// only computes an order (sort_range.h); the records are then moved into it once each.
#include "model/document_edits.h"

#include "model/apply_order.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>

namespace ruru {

namespace {

// Every edit function ends here, once, after its change: the one place that learns that a
// command changed the document, so `modified` follows from it alone. `marks` is false only
// for a category the task and import dialogs add, which leave `modified` to their own command.
void Changed(RuruDocument& doc, bool marks = true)
{
    if (marks)
        doc.modified = true;
}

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
    Changed(doc);
}

void EditTask(RuruDocument& doc, std::size_t position, const Task& fields)
{
    doc.tasks.EditAt(position, [&fields](Task& task) {
        const std::int32_t index = task.index;
        task = fields;
        task.index = index;
    });
    Changed(doc);
}

void SetTaskCompleted(RuruDocument& doc, std::size_t position, bool completed)
{
    doc.tasks.EditAt(position, [completed](Task& task) { task.completed = completed ? 1 : 0; });
    Changed(doc);
}

void ToggleTaskCompleted(RuruDocument& doc, std::size_t position)
{
    doc.tasks.EditAt(position, [](Task& task) { task.completed = task.completed == 1 ? 0 : 1; });
    Changed(doc);
}

void ToggleTasksCompleted(RuruDocument& doc, const std::vector<std::size_t>& positions)
{
    for (const std::size_t position : positions)
        doc.tasks.EditAt(position, [](Task& task) { task.completed = task.completed == 1 ? 0 : 1; });
    Changed(doc);
}

void MarkAllTasks(RuruDocument& doc, bool completed)
{
    const std::int8_t value = completed ? 1 : 0;
    doc.tasks.EditEach([value](Task& task) { task.completed = value; });
    doc.tasks.Traversed();
    Changed(doc);
}

void DeleteTasks(RuruDocument& doc, std::vector<std::size_t> positions)
{
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    doc.tasks.DeleteAt(positions);
    Changed(doc);
}

void SortTasks(RuruDocument& doc, SortDirection direction)
{
    TaskList& tasks = doc.tasks;
    if (tasks.Count() >= 2) {
        tasks.Last();
        std::vector<std::uint32_t> order = SortRange(std::span<const Task>(tasks.Items()), direction);
        if (order.size() == tasks.Count())
            tasks.Reorder(order);
    }
    Changed(doc);
}

void SortCategories(RuruDocument& doc, SortDirection direction)
{
    auto& categories = doc.categories;
    if (categories.Count() >= 2) {
        std::vector<std::uint32_t> order = SortRange(std::span<const Category>(categories.items), direction);
        if (order.size() == categories.Count())
            ApplyOrder(categories.items, order);
    }
    categories.Traversed();
    Changed(doc);
}

bool HasCategory(const RuruDocument& doc, std::string_view name)
{
    const auto& items = doc.categories.items;
    return std::any_of(items.begin(), items.end(),
                       [name](const Category& category) { return category.name == name; });
}

CategoryAdd AppendNewCategory(RuruDocument& doc, const std::string& name, CategoryAddMarks marks)
{
    const auto refused = [&doc, marks](CategoryAdd why) {
        if (marks == CategoryAddMarks::Always)
            Changed(doc);
        return why;
    };
    if (name.empty())
        return refused(CategoryAdd::EmptyName);
    // The duplicate check is a complete traversal, which leaves the cursor on the last entry,
    // so the add below appends.
    const bool exists = HasCategory(doc, name);
    doc.categories.Traversed();
    if (exists)
        return refused(CategoryAdd::Duplicate);
    doc.categories.Add().name = name;
    Changed(doc, marks != CategoryAddMarks::Never);
    return CategoryAdd::Added;
}

void DeleteCategory(RuruDocument& doc, const std::string& name)
{
    RemoveCategoryEntries(doc, name);
    RecategoriseTasks(doc, name, kDeletedCategory);
    Changed(doc);
}

void RenameCategory(RuruDocument& doc, const std::string& oldName, const std::string& newName)
{
    RemoveCategoryEntries(doc, oldName);
    doc.categories.items.push_back(Category{newName});
    RecategoriseTasks(doc, oldName, newName);
    Changed(doc);
}

void SetCategoryPriority(RuruDocument& doc, const std::string& name, const std::string& priority)
{
    doc.tasks.EditEach([&](Task& task) {
        if (task.category == name)
            task.priority = priority;
    });
    Changed(doc);
}

void SetProjectName(RuruDocument& doc, std::string name)
{
    doc.projectName = std::move(name);
    Changed(doc);
}

void AppendImport(RuruDocument& doc, std::vector<std::string> categories, std::size_t taskCount,
                  const std::function<void(Task&)>& fill)
{
    for (std::string& name : categories)
        doc.categories.items.push_back(Category{std::move(name)});
    doc.categories.Traversed();
    TaskList& tasks = doc.tasks;
    if (taskCount > 0) {
        tasks.Reserve(tasks.Count() + taskCount);
        for (std::size_t added = 0; added < taskCount; ++added)
            tasks.AppendWith([&fill](Task& task) {
                fill(task);
                return true;
            });
    }
    tasks.Traversed();
    Changed(doc);
}

} // namespace ruru
