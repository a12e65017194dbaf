// The changes the editing commands make to a document, without any window: the dialogs and
// `ruru` call the same functions, so a list changed from a terminal follows the same rules.
#pragma once

#include "model/document.h"

#include <cstddef>
#include <cstdint>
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

// Sets completed of the task at `position` (1 done, 0 not done).
void SetTaskCompleted(RuruDocument& doc, std::size_t position, std::int8_t value);

// Removes the tasks at `positions` (any order, repeats allowed, each below the task count) in
// one pass; the others keep their order. The task cursor ends on the last task (none when the
// list became empty), as after a rebuild.
void DeleteTasks(RuruDocument& doc, std::vector<std::size_t> positions);

// True when an entry of the category list has exactly this name.
bool HasCategory(const RuruDocument& doc, std::string_view name);

enum class CategoryAdd {
    Added,
    EmptyName, // nothing to add; the caller stays silent
    Duplicate, // the caller shows "Duplicate Categories"
};

// Add Category's check and append: an empty name or one an entry has already (exact bytes) is
// refused; any other is appended at the end of the list, where the cursor ends.
CategoryAdd AppendNewCategory(RuruDocument& doc, const std::string& name);

// Removes every entry of that name; every task of the category gets "-".
void DeleteCategory(RuruDocument& doc, const std::string& name);

// Removes every entry of the old name, appends the new name at the end of the list and moves
// every task of the old category to the new one. The new name is not checked against the
// other entries, so renaming onto an existing name leaves two entries of that name.
void RenameCategory(RuruDocument& doc, const std::string& oldName, const std::string& newName);

// Gives every task of the category this priority text.
void SetCategoryPriority(RuruDocument& doc, const std::string& name, const std::string& priority);

} // namespace ruru
