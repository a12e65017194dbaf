// What the image viewer, the video player and the audio player keep between events: the
// picture, movie and sound they show (theirs alone, released when replaced or closed) and the
// sizes their layout rules compare against. Lives in the context so every run starts zeroed.
#pragma once

#include "platform/gui.h"
#include "platform/image.h"
#include "platform/media/movie.h"
#include "platform/media/sound.h"

#include <optional>

namespace ruru {

struct ViewerState {
    platform::Size viewerMax;             // screen minus (10, 140); recomputed on every open
    platform::Size imageLayout;           // window 7's client size when its scroll area was last fitted
    platform::SharedImage picture;        // shown by window 7; kept after it closes until the next picture
    platform::Size videoLayout;           // window 8's client width and movie-area height when last fitted
    bool videoNormalSize = false;         // the normal geometry, not the 16:9 one
    platform::Point savedVideoOuter;      // outer top-left before switching to 16:9
    platform::Size savedVideoInner;       // client size before switching to 16:9
    platform::MoviePtr movie;             // the one movie of window 8
    std::optional<platform::Sound> sound; // the audio player's sound while window 9 is open
};

} // namespace ruru
