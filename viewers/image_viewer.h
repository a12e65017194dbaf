// Window 7: one picture at its natural size in a scroll area, beside the main window.
#pragma once

#include "view/context.h"

#include <string>

namespace ruru {

inline constexpr int kImageScrollArea = 100;
inline constexpr int kImagePicture = 101;    // inside the scroll area
inline constexpr int kImageMinimumSide = 30; // pixels of client area

// Shows the picture in a new window 7 (replacing an open one), or says it cannot be opened.
// A picture that fails to load leaves an open viewer showing its picture.
void ShowImageViewer(AppContext& ctx, const std::string& path);

// Every event of window 7: the 30 x 30 minimum, the scroll area fitted to the window, the
// close box.
void HandleImageViewerEvent(AppContext& ctx, const platform::Event& event);

} // namespace ruru
