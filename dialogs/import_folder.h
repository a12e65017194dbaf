// Tools > Import Folder...: window 6, modal. Every file of a folder, or of a whole folder
// tree, becomes a task with the file attached; the rule itself is storage/folder_import.h.
#pragma once

#include "storage/folder_import.h"
#include "view/context.h"

#include <string>

namespace ruru {

// Window 6: its number and the numbers of its controls, for the tests that drive it.
namespace import_folder {
inline constexpr int kWindow = 6;
inline constexpr int kOk = 11;
inline constexpr int kCancel = 12;
inline constexpr int kBrowse = 13;
inline constexpr int kFolderField = 14;
inline constexpr int kPreviewList = 15;
inline constexpr int kMarkCompleted = 16;
inline constexpr int kCategoryChoice = 17;
inline constexpr int kAddCategoryButton = 18;
inline constexpr int kCategoryLabel = 19;
inline constexpr int kPriorityChoice = 20;
inline constexpr int kPriorityLabel = 21;
inline constexpr int kIncludeSubfolders = 22;
} // namespace import_folder

// Opens window 6 over the main window and serves it until "Ok", "Cancel" or its close box,
// then closes it and rebuilds the task list view. "Ok" imports the chosen folder under a wait
// cursor, with "Importing: N files" in the main window's first status field during a long
// walk, and afterwards names the files it could not import.
void ShowImportFolderDialog(AppContext& ctx);
// The same with `folder` already chosen and its files listed, as if "Browse..." had picked it
// (a folder dropped on the task list).
void ShowImportFolderDialogOn(AppContext& ctx, const std::string& folder);

} // namespace ruru
