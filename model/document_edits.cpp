// Each change walks the lists once, so a category used by 100k tasks costs one pass. A sort
// only computes an order (sort_range.h); the records are then moved into it once each.
#include "model/document_edits.h"

#include "model/apply_order.h"
#include "model/undo_history.h"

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

bool Recording(const RuruDocument& doc)
{
    return doc.history.Recording();
}

// `moved`, when given, learns which tasks had the old category.
void RecategoriseTasks(RuruDocument& doc, const std::string& from, const std::string& to, PositionSet* moved)
{
    // EditEach passes no position to the callback, so it is counted here; the count must also rise
    // for tasks that do not match.
    std::size_t position = 0;
    doc.tasks.EditEach([&](Task& task) {
        if (task.category == from) {
            task.category = to;
            if (moved != nullptr)
                moved->Add(position);
        }
        ++position;
    });
}

// Answers the positions the removed entries had.
std::vector<std::size_t> RemoveCategoryEntries(RuruDocument& doc, const std::string& name)
{
    auto& categories = doc.categories;
    std::vector<std::size_t> removed;
    // Collected before the erase, because the positions must refer to the list as it was with the
    // entries still in it.
    for (std::size_t position = 0; position < categories.items.size(); ++position)
        if (categories.items[position].name == name)
            removed.push_back(position);
    std::erase_if(categories.items, [&name](const Category& category) { return category.name == name; });
    // The cursor moves only if it would point past the end: on 4 of five entries with two removed,
    // it becomes min(4, 2) = 2. The size is made signed before the subtraction, so an emptied list
    // gives -1 and not a huge number.
    categories.cursor =
        std::min<std::ptrdiff_t>(categories.cursor, static_cast<std::ptrdiff_t>(categories.items.size()) - 1);
    return removed;
}

// A category leaves its entries and its tasks, for a delete (to "-") or a rename (to a new,
// appended entry).
void MoveCategory(RuruDocument& doc, const std::string& from, const std::string& to, bool append)
{
    // The entries are removed inside this initializer, whether or not the history records. It has
    // to happen before the append below: when a category is renamed to its own name, the removal
    // would otherwise take the new entry too.
    undo::CategoryMoved record{from, to, append, RemoveCategoryEntries(doc, from),
                               PositionSet(doc.tasks.Count())};
    if (append)
        doc.categories.items.push_back(Category{to});
    const bool recording = Recording(doc);
    RecategoriseTasks(doc, from, to, recording ? &record.tasks : nullptr);
    if (recording) {
        // The size is taken before the record is moved from, since its containers may be empty
        // afterwards. The other edits that move a record into the history keep the same order.
        const std::size_t bytes = record.entries.capacity() * sizeof(std::size_t) + record.tasks.Bytes() +
                                  from.capacity() + to.capacity();
        Record(doc, std::move(record), bytes);
    }
}

// The order a sort of these records leaves (empty when there are fewer than two, or too many),
// recorded for Undo; the record keeps nothing when the order moves nothing.
template <typename Ordered, typename Item>
std::vector<std::uint32_t> SortOrder(RuruDocument& doc, std::span<const Item> items, SortDirection direction)
{
    std::vector<std::uint32_t> order;
    if (items.size() >= 2)
        order = SortRange(items, direction);
    // An order that does not cover every item is dropped, and callers take an empty order as
    // "leave the list alone".
    if (order.size() != items.size())
        order.clear();
    if (Recording(doc)) {
        Ordered record;
        // One displaced position is enough to keep the whole order: {0, 2, 1} differs at 1 and is
        // copied, while {0, 1, 2} leaves the record empty. The record is handed over in both
        // cases.
        for (std::uint32_t position = 0; position < order.size(); ++position)
            if (order[position] != position) {
                record.order = order;
                break;
            }
        const std::size_t bytes = record.order.capacity() * sizeof(std::uint32_t);
        Record(doc, std::move(record), bytes);
    }
    return order;
}

// Sets the priority of the tasks of category `name` and answers what they had. Which tasks
// change is as good as random (a priority is one of five), so a one-byte text is kept without
// a branch on whether it changed: the mispredictions would cost more than the edit itself.
undo::PrioritiesSwapped SetPrioritiesRecorded(TaskList& tasks, const std::string& name,
                                              const std::string& priority)
{
    using undo::PrioritiesSwapped;
    PrioritiesSwapped record;
    record.tasks = PositionSet(tasks.Count());
    record.bytes.resize(tasks.Count()); // trimmed below: growing it would cost more
    std::size_t kept = 0;
    std::size_t position = 0;
    const bool oneByte = priority.size() == 1;
    tasks.EditEach([&](Task& task) {
        if (task.category == name) {
            std::string& old = task.priority;
            // kLongerText marks an entry whose old text is in `longer`. An old priority that
            // happens to be that very byte must therefore take the other branch, or it would be
            // read as a marker.
            if (oneByte && old.size() == 1 && old[0] != PrioritiesSwapped::kLongerText) {
                const bool changed = old[0] != priority[0];
                record.tasks.AddIf(position, changed);
                // The byte is always written, but `kept` advances only for a change, so the next
                // write covers an unneeded one. Setting "3" over "1", "3", "2" stores '1', then
                // '3', then '2' over that '3', and ends with two bytes kept. `kept` never exceeds
                // `position`, so the write stays within the buffer.
                record.bytes[kept] = old[0];
                kept += std::size_t{changed};
            } else if (old != priority) {
                record.tasks.Add(position);
                record.bytes[kept++] = PrioritiesSwapped::kLongerText;
                // Texts are pushed in the same order as their markers, so the nth marker belongs
                // to the nth entry of `longer`. Moving the old text out is fine because the task's
                // priority is assigned right after.
                record.longer.push_back(std::move(old));
            }
            task.priority = priority;
        }
        ++position;
    });
    // Cuts off the unused tail, including a last byte that was written but not counted.
    record.bytes.resize(kept);
    record.bytes.shrink_to_fit();
    return record;
}

} // namespace

void AddNumberedTask(RuruDocument& doc, Task task)
{
    const UndoGroup step(doc, "Add Task");
    // FindSelectedTask also sets this counter, to the row position it was given, so the number
    // depends on the last look-up: after row 4 the new task gets 5, after -1 it gets 0.
    task.index = ++doc.taskCounter;
    doc.tasks.Add(std::move(task));
    if (Recording(doc)) {
        // The position is known only after the add, which leaves the cursor on the new task. The
        // task itself is in the list, so the record needs no copy of it.
        const auto position = static_cast<std::size_t>(doc.tasks.Cursor());
        Record(doc, undo::TaskInserted{position, std::nullopt}, TaskBytes(doc.tasks[position]));
    }
    Changed(doc);
}

void EditTask(RuruDocument& doc, std::size_t position, const Task& fields)
{
    const UndoGroup step(doc, "Edit Task");
    // Copies the whole old task, so it must come before the edit overwrites it.
    if (Recording(doc))
        Record(doc, undo::TaskSwapped{position, doc.tasks[position]}, TaskBytes(doc.tasks[position]));
    doc.tasks.EditAt(position, [&fields](Task& task) {
        // The assignment below replaces the whole record, so the index is saved and put back;
        // whatever index `fields` carries is ignored.
        const std::int32_t index = task.index;
        task = fields;
        task.index = index;
    });
    Changed(doc);
}

void SetTaskCompleted(RuruDocument& doc, std::size_t position, bool completed)
{
    const UndoGroup step(doc, completed ? "Mark Task Completed" : "Mark Task Not Completed");
    if (Recording(doc))
        Record(doc, undo::FlagSwapped{position, doc.tasks[position].completed}, 0);
    doc.tasks.EditAt(position, [completed](Task& task) { task.completed = completed ? 1 : 0; });
    Changed(doc);
}

void ToggleTaskCompleted(RuruDocument& doc, std::size_t position)
{
    const UndoGroup step(doc, "Toggle Task Completed");
    // The old value itself is kept, because toggling again need not bring it back: 2 becomes 1,
    // and then 0.
    if (Recording(doc))
        Record(doc, undo::FlagSwapped{position, doc.tasks[position].completed}, 0);
    doc.tasks.EditAt(position, [](Task& task) { task.completed = task.completed == 1 ? 0 : 1; });
    Changed(doc);
}

void ToggleTasksCompleted(RuruDocument& doc, const std::vector<std::size_t>& positions)
{
    const UndoGroup step(doc, "Toggle Task Completed");
    // Repeats are not removed here, unlike in DeleteTasks: a position listed twice toggles twice,
    // from 0 to 1 and back to 0. Each record holds the value just before its own toggle.
    for (const std::size_t position : positions) {
        if (Recording(doc))
            Record(doc, undo::FlagSwapped{position, doc.tasks[position].completed}, 0);
        doc.tasks.EditAt(position, [](Task& task) { task.completed = task.completed == 1 ? 0 : 1; });
    }
    Changed(doc);
}

void MarkAllTasks(RuruDocument& doc, bool completed)
{
    const UndoGroup step(doc, completed ? "Mark All Tasks Completed" : "Mark All Tasks Not Completed");
    const std::int8_t value = completed ? 1 : 0;
    if (Recording(doc)) {
        undo::AllFlags record{value, PositionSet(doc.tasks.Count()), {}, false};
        const std::span<const std::int8_t> flags = doc.tasks.CompletedFlags();
        for (std::size_t position = 0; position < flags.size(); ++position) {
            // Tasks that already have the value are left out, so an undo can tell them from those
            // that changed. For the rest, the opposite of `value` is implied, and only flags other
            // than 0 and 1 are stored. Marking {0, 1, 5} completed records positions 0 and 2 as
            // turned, and the pair (2, 5) as odd.
            if (flags[position] == value)
                continue;
            record.turned.Add(position);
            if (flags[position] != 0 && flags[position] != 1)
                record.odd.emplace_back(static_cast<std::uint32_t>(position), flags[position]);
        }
        const std::size_t bytes = record.turned.Bytes() + record.odd.capacity() * sizeof(record.odd[0]);
        Record(doc, std::move(record), bytes);
    }
    doc.tasks.EditEach([value](Task& task) { task.completed = value; });
    doc.tasks.Traversed();
    Changed(doc);
}

void DeleteTasks(RuruDocument& doc, std::vector<std::size_t> positions)
{
    const UndoGroup step(doc, positions.size() == 1 ? "Delete Task" : "Delete Tasks");
    // Sorting comes first because std::unique drops only neighbouring repeats.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    std::vector<Task> removed = doc.tasks.DeleteAt(positions);
    if (Recording(doc)) {
        // Summed while both vectors still hold their contents; they are moved into the record
        // below.
        std::size_t bytes = positions.capacity() * sizeof(std::size_t);
        for (const Task& task : removed)
            bytes += TaskBytes(task);
        Record(doc, undo::TasksRemoved{std::move(positions), std::move(removed), false}, bytes);
    }
    Changed(doc);
}

std::optional<std::size_t> MoveTasks(RuruDocument& doc, std::vector<std::size_t> positions,
                                     std::size_t before)
{
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    TaskList& tasks = doc.tasks;
    before = std::min(before, tasks.Count());
    // The positions are sorted, so checking the largest covers them all. One position out of range
    // refuses the whole move.
    if (positions.empty() || positions.back() >= tasks.Count())
        return std::nullopt;
    // Tasks that already stand together right before `before`, or right after where it would
    // put them, stay where they are.
    const std::size_t movedBefore = static_cast<std::size_t>(
        std::lower_bound(positions.begin(), positions.end(), before) - positions.begin());
    // `before` counts the list as it is now, so the moved tasks ahead of it are subtracted. Moving
    // {1, 4} before 3 in a b c d e f gives a c b e d f: one moved task stood ahead, and b lands at
    // 3 - 1 = 2.
    const std::size_t landing = before - movedBefore;
    // The positions are sorted and distinct, so matching both ends proves they form one unbroken
    // block. For {2, 3}, a `before` of 2, 3 or 4 gives landing 2 and changes nothing.
    if (positions.front() == landing && positions.back() == landing + positions.size() - 1)
        return std::nullopt;
    // Opened only after the early returns, so a move that changes nothing leaves no step.
    const UndoGroup step(doc, positions.size() == 1 ? "Move Task" : "Move Tasks");
    std::vector<std::uint32_t> moved(positions.begin(), positions.end());
    tasks.Move(moved, before);
    tasks.Traversed();
    if (Recording(doc)) {
        const std::size_t bytes = moved.capacity() * sizeof(std::uint32_t);
        // Keeps `before` and not `landing`, so the record holds the same arguments that Move
        // received.
        Record(doc, undo::TasksMoved{std::move(moved), before, false}, bytes);
    }
    Changed(doc);
    return landing;
}

void SortTasks(RuruDocument& doc, SortDirection direction)
{
    const UndoGroup step(doc, direction == SortDirection::Ascending ? "Sort Tasks Ascending"
                                                                    : "Sort Tasks Descending");
    TaskList& tasks = doc.tasks;
    if (tasks.Count() >= 2)
        tasks.Last();
    // This computes and records the order without touching the tasks; Reorder below applies it.
    // The span is spelled out because the template cannot deduce its item type from a vector.
    std::vector<std::uint32_t> order =
        SortOrder<undo::TasksOrdered>(doc, std::span<const Task>(tasks.Items()), direction);
    if (!order.empty())
        tasks.Reorder(order);
    Changed(doc);
}

void SortCategories(RuruDocument& doc, SortDirection direction)
{
    const UndoGroup step(doc, direction == SortDirection::Ascending ? "Sort Categories Ascending"
                                                                    : "Sort Categories Descending");
    auto& categories = doc.categories;
    std::vector<std::uint32_t> order =
        SortOrder<undo::CategoriesOrdered>(doc, std::span<const Category>(categories.items), direction);
    // The entries are reordered directly in `items`, which leaves the cursor as it was, so the
    // Traversed call after it is needed even when the order is empty.
    if (!order.empty())
        ApplyOrder(categories.items, order);
    categories.Traversed();
    Changed(doc);
}

bool HasCategory(const RuruDocument& doc, std::string_view name)
{
    // Reads the entries without moving the cursor; AppendNewCategory makes its own Traversed call
    // for that.
    const auto& items = doc.categories.items;
    return std::any_of(items.begin(), items.end(),
                       [name](const Category& category) { return category.name == name; });
}

CategoryAdd AppendNewCategory(RuruDocument& doc, const std::string& name, CategoryAddMarks marks)
{
    const UndoGroup step(doc, "Add Category");
    const auto refused = [&doc, marks](CategoryAdd why) {
        if (marks == CategoryAddMarks::Always)
            Changed(doc);
        return why;
    };
    // An empty name returns before the cursor is touched, whereas a duplicate leaves it on the
    // last entry.
    if (name.empty())
        return refused(CategoryAdd::EmptyName);
    // The duplicate check is a complete traversal, which leaves the cursor on the last entry,
    // so the add below appends.
    const bool exists = HasCategory(doc, name);
    doc.categories.Traversed();
    if (exists)
        return refused(CategoryAdd::Duplicate);
    doc.categories.Add().name = name;
    // A count of 1 is enough to find the entry again, since it was added at the end of the list.
    Record(doc, undo::CategoriesAppended{1, {}, false}, name.capacity());
    Changed(doc, marks != CategoryAddMarks::Never);
    return CategoryAdd::Added;
}

void DeleteCategory(RuruDocument& doc, const std::string& name)
{
    const UndoGroup step(doc, "Delete Category");
    // Tasks get "-" as their category, but no entry of that name is added to the list.
    MoveCategory(doc, name, kDeletedCategory, false);
    Changed(doc);
}

void RenameCategory(RuruDocument& doc, const std::string& oldName, const std::string& newName)
{
    const UndoGroup step(doc, "Rename Category");
    // The new name is appended even when no entry or task had the old one.
    MoveCategory(doc, oldName, newName, true);
    Changed(doc);
}

void SetCategoryPriority(RuruDocument& doc, const std::string& name, const std::string& priority)
{
    const UndoGroup step(doc, "Set Category Priority");
    // Without recording, a plain pass avoids the position set and the byte buffer, which are both
    // sized for the whole list.
    if (!Recording(doc)) {
        doc.tasks.EditEach([&](Task& task) {
            if (task.category == name)
                task.priority = priority;
        });
    } else {
        undo::PrioritiesSwapped record = SetPrioritiesRecorded(doc.tasks, name, priority);
        const std::size_t bytes = record.Bytes();
        Record(doc, std::move(record), bytes);
    }
    Changed(doc);
}

void SetProjectName(RuruDocument& doc, std::string name)
{
    const UndoGroup step(doc, "Project Options");
    std::string old = std::exchange(doc.projectName, std::move(name));
    if (Recording(doc)) {
        const std::size_t bytes = old.capacity();
        Record(doc, undo::NameSwapped{std::move(old)}, bytes);
    }
    Changed(doc);
}

void ReplaceDocument(RuruDocument& doc, RuruDocument replacement, std::string_view caption)
{
    const UndoGroup step(doc, caption);
    // The old contents are moved out whether or not they are recorded; if they are not, they are
    // freed when this function returns. The category cursor comes over with its list, and the
    // captured row texts stay as they were.
    undo::ContentsSwapped old{std::exchange(doc.header, std::move(replacement.header)),
                              std::exchange(doc.projectName, std::move(replacement.projectName)),
                              std::exchange(doc.tasks, std::move(replacement.tasks)),
                              std::exchange(doc.categories, std::move(replacement.categories)),
                              std::exchange(doc.taskCounter, replacement.taskCounter)};
    if (Recording(doc)) {
        std::size_t bytes = 0;
        for (const Task& task : old.tasks.Items())
            bytes += TaskBytes(task);
        for (const Category& category : old.categories.items)
            bytes += sizeof(Category) + category.name.capacity();
        Record(doc, std::move(old), bytes);
    }
    Changed(doc);
}

void AppendImport(RuruDocument& doc, std::vector<std::string> categories, std::size_t taskCount,
                  const std::function<void(Task&)>& fill)
{
    const UndoGroup step(doc, "Import Folder");
    // Must run before the loop below moves the names into the list, as their sizes could not be
    // read afterwards.
    if (Recording(doc)) {
        std::size_t bytes = 0;
        for (const std::string& name : categories)
            bytes += sizeof(std::string) + name.capacity();
        Record(doc, undo::CategoriesAppended{categories.size(), {}, false}, bytes);
    }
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
    // The tasks are measured only now, because `fill` decides how long their texts are. The new
    // ones are the last `taskCount`: with 3 added and 10 in the list, positions 7 to 9. This is
    // the second record of the same step, after the categories.
    if (Recording(doc)) {
        std::size_t bytes = 0;
        for (std::size_t position = tasks.Count() - taskCount; position < tasks.Count(); ++position)
            bytes += TaskBytes(tasks[position]);
        Record(doc, undo::TasksAppended{taskCount, {}, false}, bytes);
    }
    Changed(doc);
}

void MarkUnsaved(RuruDocument& doc)
{
    // The contents stay the same, so there is no inverse to record and no step to open.
    doc.history.ForgetSavedPoint();
    Changed(doc);
}

} // namespace ruru
