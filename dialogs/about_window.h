// The About window: the program's picture, name and version, contact links and credits.
#pragma once

#include "view/context.h"

namespace ruru {

// Window 1: its number and the numbers of its controls, for the tests that drive it.
namespace about_window {
inline constexpr int kWindow = 1;
inline constexpr int kOkButton = 11;
inline constexpr int kTitleLine = 12;
inline constexpr int kCopyrightLine = 14;
inline constexpr int kMailLabel = 15;
inline constexpr int kMailLink = 16;
inline constexpr int kWebLabel = 17;
inline constexpr int kWebLink = 18;
inline constexpr int kPicture = 19;
inline constexpr int kThanksLine = 20;
inline constexpr int kQuicksortLine = 21;
inline constexpr int kQtLine = 22;
inline constexpr int kFreewareLine = 24;
} // namespace about_window

// Window 1, modal: the picture data/about.bmp (an empty frame without it), name and version,
// contact links that open the mail program and the browser and leave the window open, credits.
void ShowAboutWindow(AppContext& ctx);

} // namespace ruru
