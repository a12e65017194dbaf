// The Options dialog (window 5): the program-wide options of Settings in check boxes on two
// tab pages, and the file-type registration on demand.
#pragma once

#include "view/context.h"

namespace ruru {

// Window 5: its number and the numbers of its controls, for the tests that drive it.
namespace options_dialog {
inline constexpr int kWindow = 5;
inline constexpr int kOkButton = 11;
inline constexpr int kCancelButton = 12;
inline constexpr int kTabPanel = 13;
inline constexpr int kAutosortTasksBox = 14;
inline constexpr int kAutosortCategoriesBox = 15;
inline constexpr int kAssociateBox = 16;
inline constexpr int kAssignNowButton = 17;
inline constexpr int kImageViewerBox = 18;
inline constexpr int kVideoViewerBox = 19;
inline constexpr int kSoundPlayerBox = 20;
inline constexpr int kImageOnTopBox = 21;
inline constexpr int kVideoOnTopBox = 22;
inline constexpr int kGeneralPage = 0; // pages of the tab panel
inline constexpr int kViewersPage = 1;
} // namespace options_dialog

// Runs the dialog until "Ok", "Cancel" or its close box. Only "Ok" changes Settings and
// writes the settings file; "Assign Now" registers the file type at once.
void ShowOptionsDialog(AppContext& ctx);

} // namespace ruru
