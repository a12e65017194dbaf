// Window 9: a modal two-button player for one sound file. The program does nothing else
// while it is open.
#pragma once

#include "view/context.h"

#include <string>

namespace ruru {

inline constexpr int kAudioPlayButton = 101;
inline constexpr int kAudioStopButton = 102;

// Plays the file once from its start and serves "Play" and "Stop" until the close box;
// returns when the window has closed and the sound is released.
void PlayAudioFile(AppContext& ctx, const std::string& path);

} // namespace ruru
