// Every change to a document's contents, without any window: the dialogs, the main window's
// commands, Import Folder and `ruru` all call these, so a list changed from a terminal follows
// the same rules, and these functions alone set `modified` (loading, saving and New clear it).
// Each serves one command as a person gives it, and counts as a change even where the command
// leaves the contents as they were (a sort of one task, an import that finds nothing new).
// Each also records its own inverse in the document's undo history (undo_history.h) while the
// history records, as one step named after it unless an UndoGroup around it names the step.
#pragma once

#include "model/document.h"
#include "model/sort_range.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ruru {

// The category that tasks receive when their category is deleted.
inline constexpr const char* kDeletedCategory = "-";

// Inserts the task after the task cursor (at the front when on none), numbers it from the
// counter (taskCounter + 1, stored in index) and leaves the cursor on it.
void AddNumberedTask(RuruDocument& doc, Task task);

// The Edit Task dialog's "Ok": the task at `position` takes text, category, priority, notes,
// externalFile and completed from `fields`; its index stays.
void EditTask(RuruDocument& doc, std::size_t position, const Task& fields);

// Sets completed of the task at `position` to 1 or 0.
void SetTaskCompleted(RuruDocument& doc, std::size_t position, bool completed);

// Toggle Task Completed: a task whose completed is 1 gets 0, any other value gets 1.
void ToggleTaskCompleted(RuruDocument& doc, std::size_t position);

// Toggle Task Completed on several rows: each task at `positions` toggles as above, as one
// change.
void ToggleTasksCompleted(RuruDocument& doc, const std::vector<std::size_t>& positions);

// Mark All Tasks (Not) Completed: every task gets completed 1 or 0; the task cursor ends on
// the last task.
void MarkAllTasks(RuruDocument& doc, bool completed);

// Removes the tasks at `positions` (any order, repeats allowed, each below the task count) in
// one pass; the others keep their order. The task cursor ends on the last task (none when the
// list became empty), as after a rebuild.
void DeleteTasks(RuruDocument& doc, std::vector<std::size_t> positions);

// Moves the tasks at `positions` (any order, repeats allowed, each below the task count)
// together, in their list order, before the task at `before` (the end for the task count), as
// one step "Move Task" ("Move Tasks" for several). Answers where the first of them landed, or nothing when no
// task changed place: such a move is no change, and leaves no step and `modified` as it was. The task cursor
// ends on the last task, as after a rebuild.
std::optional<std::size_t> MoveTasks(RuruDocument& doc, std::vector<std::size_t> positions,
                                     std::size_t before);

// Sorts tasks by text. With two or more tasks the task cursor ends on the last task.
void SortTasks(RuruDocument& doc, SortDirection direction);

// Sorts categories by name. The cursor ends on the last category (where the category box
// refill leaves it); refilling the box is the caller's job.
void SortCategories(RuruDocument& doc, SortDirection direction);

// True when an entry of the category list has exactly this name.
bool HasCategory(const RuruDocument& doc, std::string_view name);

enum class CategoryAdd {
    Added,
    EmptyName, // nothing to add; the caller stays silent
    Duplicate, // the caller shows "Duplicate Categories"
};

// Which answers to Add Category set `modified`. The main window's command and `ruru` count only
// an added name. The task and import dialogs' buttons never count it: the dialog's own "Add" or
// "Ok" does. Edit Categories' button counts every answer, an empty or refused one too.
enum class CategoryAddMarks { IfAdded, Never, Always };

// Add Category's check and append: an empty name or one an entry has already (exact bytes) is
// refused; any other is appended at the end of the list, where the cursor ends.
CategoryAdd AppendNewCategory(RuruDocument& doc, const std::string& name, CategoryAddMarks marks);

// Removes every entry of that name; every task of the category gets "-".
void DeleteCategory(RuruDocument& doc, const std::string& name);

// Removes every entry of the old name, appends the new name at the end of the list and moves
// every task of the old category to the new one. The new name is not checked against the
// other entries, so renaming onto an existing name leaves two entries of that name.
void RenameCategory(RuruDocument& doc, const std::string& oldName, const std::string& newName);

// Gives every task of the category this priority text.
void SetCategoryPriority(RuruDocument& doc, const std::string& name, const std::string& priority);

// Project Options' "Ok", whether or not the name differs.
void SetProjectName(RuruDocument& doc, std::string name);

// Replaces header, project name, both lists and taskCounter with the replacement's, as one
// step named `caption` (a merge from disk); path, folder and filterText stay. The old contents
// are kept whole for Undo, so a whole-list replace is the one step that costs the list.
void ReplaceDocument(RuruDocument& doc, RuruDocument replacement, std::string_view caption);

// Import Folder's change, as the import rule found it: `categories` are appended at the end of
// the category list, then `taskCount` tasks at the end of the task list, each filled in place
// by `fill` in list order. Both cursors end on the last element.
void AppendImport(RuruDocument& doc, std::vector<std::string> categories, std::size_t taskCount,
                  const std::function<void(Task&)>& fill);

// The document's file was deleted or can no longer be read: the list now lives only here, and
// the next save writes it again.
void MarkUnsaved(RuruDocument& doc);

} // namespace ruru
