// The changes the editing commands make to a document, without any window: the dialogs and
// `ruru` call the same functions, so a list changed from a terminal follows the same rules.
#pragma once

#include "model/document.h"

#include <string>
#include <string_view>

namespace ruru {

// The category that tasks receive when their category is deleted.
inline constexpr const char* kDeletedCategory = "-";

// Inserts the task after the task cursor (at the front when on none), numbers it from the
// counter (taskCounter + 1, stored in index) and leaves the cursor on it.
void AddNumberedTask(RuruDocument& doc, Task task);

// True when an entry of the category list has exactly this name.
bool HasCategory(const RuruDocument& doc, std::string_view name);

// Removes every entry of that name; every task of the category gets "-".
void DeleteCategory(RuruDocument& doc, const std::string& name);

// Removes every entry of the old name, appends the new name at the end of the list and moves
// every task of the old category to the new one. The new name is not checked against the
// other entries, so renaming onto an existing name leaves two entries of that name.
void RenameCategory(RuruDocument& doc, const std::string& oldName, const std::string& newName);

// Gives every task of the category this priority text.
void SetCategoryPriority(RuruDocument& doc, const std::string& name, const std::string& priority);

} // namespace ruru
