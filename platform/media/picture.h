// The picture service: one call turns a file (or, for the fuzzers, a buffer) into an Image.
// The format is chosen by the file's first bytes, never by its name, so a renamed file still
// opens and a file with a picture's extension but other content fails with a clear message.
#pragma once

#include "platform/image.h"

#include <cstdint>
#include <span>
#include <string>

namespace ruru::platform {

struct PictureLimits {
    std::int64_t maxPixels = std::int64_t{1} << 28; // width * height; larger pictures are refused
};

// Fills `out` and returns true, or leaves `out` empty, sets `error` to one line and returns false.
bool LoadPicture(const std::string& path, Image& out, std::string& error,
                 const PictureLimits& limits = PictureLimits{});
bool DecodePicture(std::span<const std::uint8_t> data, Image& out, std::string& error,
                   const PictureLimits& limits = PictureLimits{});

} // namespace ruru::platform
