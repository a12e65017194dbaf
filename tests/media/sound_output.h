// Test sounds whose samples never repeat, and the reading of what SDL's disk driver wrote:
// the output as stretches of the sound between silences, each found by its first sample, so
// a test sees exactly from where and how far a sound played.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace ruru::test {

// Stereo frames that never repeat within `frames` (at most 30000) and are never silent.
inline std::vector<std::int16_t> Ramp(std::size_t frames)
{
    std::vector<std::int16_t> samples;
    for (std::size_t i = 0; i < frames; ++i) {
        samples.push_back(static_cast<std::int16_t>(1000 + i % 30000));
        samples.push_back(static_cast<std::int16_t>(-1000 - static_cast<int>(i % 30000)));
    }
    return samples;
}

inline std::vector<std::int16_t> AsSamples(const std::vector<std::uint8_t>& bytes)
{
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// One stretch of sound: where it starts in the sound (by its first frame) and how many
// samples it holds.
struct Stretch {
    std::size_t start = 0;
    std::size_t length = 0;
};

inline std::vector<Stretch> Stretches(const std::vector<std::int16_t>& output,
                                      const std::vector<std::int16_t>& sound)
{
    std::vector<Stretch> found;
    std::size_t i = 0;
    while (i + 1 < output.size()) {
        if (output[i] == 0 && output[i + 1] == 0) {
            i += 2;
            continue;
        }
        // A stretch begins at some frame of the sound and follows it sample by sample.
        const auto begin = std::find(sound.begin(), sound.end(), output[i]);
        EXPECT_NE(begin, sound.end()) << "a sample that is not in the sound at " << i;
        if (begin == sound.end())
            return found;
        const auto start = static_cast<std::size_t>(begin - sound.begin());
        std::size_t length = 0;
        while (i + length < output.size() && start + length < sound.size() &&
               output[i + length] == sound[start + length])
            ++length;
        found.push_back({start, length});
        i += length;
    }
    return found;
}

} // namespace ruru::test
