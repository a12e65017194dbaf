// Tools > Import Folder...: window 6, modal. Every file of a folder, or of a whole folder
// tree, becomes a task with the file attached; the rule itself is storage/folder_import.h.
#pragma once

#include "storage/folder_import.h"
#include "view/context.h"

#include <string>

namespace ruru {

inline constexpr int kImportFolderWindow = 6;

// Opens window 6 over the main window and serves it until "Ok", "Cancel" or its close box,
// then closes it and rebuilds the task list view. "Ok" imports the chosen folder under a wait
// cursor, with "Importing: N files" in the main window's first status field during a long
// walk, and afterwards names the files it could not import.
void ShowImportFolderDialog(AppContext& ctx);

} // namespace ruru
