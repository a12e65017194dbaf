// The decoders behind DecodePicture, one per format, each writing straight into
// Image::pixels after AllocatePixels has checked the size against the limits.
#pragma once

#include "platform/image.h"
#include "platform/media/picture.h"

#include <cstdint>
#include <span>
#include <string>

namespace ruru::platform::detail {

// Refuses sizes that are empty or over the limits.
bool CheckSize(std::int64_t width, std::int64_t height, const PictureLimits& limits, std::string& error);
// Sizes `out` for width x height pixels, or refuses sizes that are empty or over the limits.
bool AllocatePixels(std::int64_t width, std::int64_t height, const PictureLimits& limits, Image& out,
                    std::string& error);

// 0xAARRGGBB from 8-bit channels.
constexpr std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

bool DecodePng(std::span<const std::uint8_t> data, const PictureLimits& limits, Image& out,
               std::string& error);
bool DecodeJpeg(std::span<const std::uint8_t> data, const PictureLimits& limits, Image& out,
                std::string& error);
bool DecodeTiff(std::span<const std::uint8_t> data, const PictureLimits& limits, Image& out,
                std::string& error);
bool DecodeTga(std::span<const std::uint8_t> data, const PictureLimits& limits, Image& out,
               std::string& error);
// Windows bitmaps and icons through Qt's image reader; `format` is "bmp" or "ico".
bool DecodeWithQt(std::span<const std::uint8_t> data, const char* format, const PictureLimits& limits,
                  Image& out, std::string& error);

} // namespace ruru::platform::detail
