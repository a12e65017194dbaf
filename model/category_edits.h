// The category rules of Add Category and Edit Categories in one place: the program's dialogs
// and `ruru category` call these, so a duplicate or a rename can never be judged two ways.
#pragma once

#include "model/document.h"

#include <string>
#include <string_view>

namespace ruru {

// What the tasks of a deleted category get as their category.
inline constexpr const char* kDeletedCategory = "-";

// Whether an entry of categories has exactly this name (bytes, case-sensitive).
bool HasCategory(const RuruDocument& doc, std::string_view name);

enum class CategoryAdd {
    Added,
    EmptyName, // nothing to add; the caller stays silent
    Duplicate, // the caller shows "Duplicate Categories"
};

// Add Category's check and append: an empty or existing name is refused, anything else is
// appended at the end of categories (the cursor ends on it). `modified` is the caller's
// business: the main window's command sets it, the dialogs' buttons do not.
CategoryAdd AppendNewCategory(RuruDocument& doc, const std::string& name);

// Edit Categories' rename: every entry named oldName is removed, one entry newName appended at
// the end, and every task of oldName moves to newName; sets modified. newName is not checked
// against the other names (a rename onto an existing name leaves two entries). An empty
// newName changes nothing: the requester answers empty for Esc too, and renaming a category
// and all its tasks to nothing is never what was meant. Returns false when nothing changed
// (empty newName, or newName equal to oldName).
bool RenameCategory(RuruDocument& doc, const std::string& oldName, const std::string& newName);

// Edit Categories' delete: every entry named `name` is removed and every task of that
// category gets "-"; sets modified. Returns the number of entries removed.
std::size_t DeleteCategory(RuruDocument& doc, const std::string& name);

} // namespace ruru
