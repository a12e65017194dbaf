// What the three viewer windows share: their numbers, their titles and the largest client
// area a viewer opens with.
#pragma once

#include "view/context.h"

#include <string>
#include <string_view>

namespace ruru {

inline constexpr int kImageViewerWindow = 7;
inline constexpr int kVideoPlayerWindow = 8;
inline constexpr int kAudioPlayerWindow = 9;

// The part of the path after its last '/'; the whole path when it has none.
std::string_view FileNamePart(std::string_view path);

// "Velorin Ruru Viewer - " and the file name, the title of windows 7 and 8.
std::string ViewerTitle(std::string_view path);

// Sets ctx.viewers.viewerMax to the screen minus (10, 140).
void MeasureViewerMax(AppContext& ctx);

} // namespace ruru
