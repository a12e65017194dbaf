// Writers that make picture and sound files in memory for the tests, benchmarks and fuzz
// seeds, through the same libraries the program reads them with (or, for TGA, by hand).
#pragma once

#include "platform/image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ruru::test {

using Bytes = std::vector<std::uint8_t>;

// A picture with every channel varying, odd sizes welcome. Kinds: colour with alpha,
// opaque colour, opaque grey, and opaque with at most 16 colours.
enum class PictureKind { Alpha, Opaque, Grey, FewColors };
platform::Image MakePicture(int width, int height, PictureKind kind);

enum class PngLayout { Rgba8, Rgb8, Grey8, Grey2, Palette, PaletteTrns, Rgba16, Interlaced };
Bytes WritePng(const platform::Image& image, PngLayout layout);

enum class JpegLayout { Color444, Color420, Grey, Progressive, Cmyk };
Bytes WriteJpeg(const platform::Image& image, JpegLayout layout, int quality);

enum class TiffLayout { Rgb, RgbaUnassociated, RgbaAssociated, Grey, Lzw, Tiled };
Bytes WriteTiff(const platform::Image& image, TiffLayout layout);

struct TgaLayout {
    int imageType = 2;    // 1, 2, 3 raw; 9, 10, 11 run-length
    int pixelBits = 32;   // 8 (grey or index), 15, 16, 24, 32
    int mapEntryBits = 0; // colour-mapped only: 15, 16, 24, 32
    bool topDown = false;
    bool rightToLeft = false;
    bool alpha = true; // alpha bits in the descriptor (16 and 32 bits, maps likewise)
};
Bytes WriteTga(const platform::Image& image, const TgaLayout& layout);

// "bmp" or "ico" through Qt.
Bytes WriteWithQt(const platform::Image& image, const char* format);

// 16-bit signed PCM WAV, interleaved.
Bytes WriteWav(const std::vector<std::int16_t>& samples, int channels, int rate);
// Unsigned 8-bit PCM WAV.
Bytes WriteWav8(const std::vector<std::uint8_t>& samples, int channels, int rate);
// Ogg Vorbis through libvorbisenc, from interleaved float samples in -1..1.
Bytes WriteOgg(const std::vector<float>& samples, int channels, int rate);

bool WriteFile(const std::string& path, const Bytes& bytes);
Bytes ReadFile(const std::string& path);

} // namespace ruru::test
