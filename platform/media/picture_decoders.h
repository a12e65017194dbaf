// The decoders behind LoadPicture and DecodePicture, one per format, each writing straight
// into Image::pixels after AllocatePixels has checked the size against the limits. PNG, JPEG
// and TIFF read from the source as they go, so a file is never held in memory beside its
// pixels; TGA, BMP and ICO take the whole file as bytes.
#pragma once

#include "platform/image.h"
#include "platform/media/picture.h"

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

namespace ruru::platform::detail {

// Bytes from memory, or from an open file when `file` is set (then `memory` is unused).
struct PictureSource {
    std::span<const std::uint8_t> memory;
    std::FILE* file = nullptr;
    std::uint64_t size = 0;     // bytes in all
    std::uint64_t position = 0; // next byte to read
};

PictureSource MemorySource(std::span<const std::uint8_t> bytes);
// Copies up to `count` bytes; fewer only at the end (or on a read error).
std::size_t ReadSource(PictureSource& source, void* target, std::size_t count);
bool SeekSource(PictureSource& source, std::uint64_t position); // false beyond the end
// The whole source as bytes: the memory itself, or the file read into `storage`.
bool WholeSource(PictureSource& source, std::vector<std::uint8_t>& storage,
                 std::span<const std::uint8_t>& bytes, std::string& error);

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

bool DecodePng(PictureSource& source, const PictureLimits& limits, Image& out, std::string& error);
bool DecodeJpeg(PictureSource& source, const PictureLimits& limits, Image& out, std::string& error);
bool DecodeTiff(PictureSource& source, const PictureLimits& limits, Image& out, std::string& error);
bool DecodeTga(std::span<const std::uint8_t> data, const PictureLimits& limits, Image& out,
               std::string& error);
// Windows bitmaps and icons through Qt's image reader; `format` is "bmp" or "ico".
bool DecodeWithQt(std::span<const std::uint8_t> data, const char* format, const PictureLimits& limits,
                  Image& out, std::string& error);

} // namespace ruru::platform::detail
