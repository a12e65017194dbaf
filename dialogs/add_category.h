// Adding a category: the question, the duplicate check and the append, shared by the main
// window's command and the "Add Category..." buttons of the dialogs.
#pragma once

#include "model/document_edits.h"
#include "view/context.h"

#include <optional>
#include <string>

namespace ruru {

// Asks for a name; refuses an empty answer silently and an existing name (exact bytes) with
// the "Duplicate Categories" message. An accepted name is appended to the main window's
// category box and to the document's categories and returned. `marks` says which answers set
// `modified`.
std::optional<std::string> AskNewCategory(AppContext& ctx, CategoryAddMarks marks);

// The main window's Add Category: AskNewCategory, and `modified` set when a name was added.
void AddCategory(AppContext& ctx);

} // namespace ruru
