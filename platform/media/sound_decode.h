// Whole-file sound decoding into the output device's sample format, so playing is a plain
// copy in the audio callback. Kept apart from the device so the fuzzers can reach it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ruru::platform {

struct SoundFormat {
    int rate = 44100;                            // frames per second
    int channels = 2;                            // interleaved
    std::uint16_t format = 0;                    // an SDL_AudioFormat; 0 means signed 16-bit native
    std::size_t maxBytes = std::size_t{1} << 30; // decoded sizes beyond this are refused
};

// WAV (RIFF) or Ogg Vorbis, told apart by the first bytes. Fills `samples` with whole frames
// of `target`, or leaves it empty, sets `error` and returns false.
bool DecodeSound(std::span<const std::uint8_t> data, const SoundFormat& target,
                 std::vector<std::uint8_t>& samples, std::string& error);

} // namespace ruru::platform
