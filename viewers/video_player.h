// Window 8: a movie below a 25-pixel strip of Play, Pause, Stop, the aspect switch and the
// position bar. The controls follow the movie's status at every event of the window; there
// is no timer.
#pragma once

#include "view/context.h"

#include <string>

namespace ruru {

inline constexpr int kVideoPlayButton = 2;   // ">"
inline constexpr int kVideoPauseButton = 3;  // "||": pause and resume
inline constexpr int kVideoStopButton = 4;   // "#"
inline constexpr int kVideoPositionBar = 5;  // one step = kFramesPerStep frames
inline constexpr int kVideoAspectButton = 6; // "16/9" or "Normal"
inline constexpr int kVideoStripHeight = 25; // pixels above the movie
inline constexpr int kVideoBarLeft = 110;    // pixels; the bar runs to the right edge
inline constexpr int kFramesPerStep = 100;

struct VideoGeometry {
    platform::Point outer; // outer top-left
    platform::Size inner;  // client area, strip included
};

// The 16:9 geometry for the viewers' largest client area: full width, nine sixteenths of it
// high (the width cut to whole sixteenths first), centred in the height, at the left edge.
VideoGeometry WideVideoGeometry(platform::Size viewerMax);

// Plays the file in a new window 8 (replacing an open player). A file the movie service
// cannot play is reported and leaves an open player as it was.
void ShowVideoPlayer(AppContext& ctx, const std::string& path);

// Every event of window 8: its controls, the fit of movie and bar to the window, the button
// states and bar position from the status, the close box.
void HandleVideoPlayerEvent(AppContext& ctx, const platform::Event& event);

} // namespace ruru
