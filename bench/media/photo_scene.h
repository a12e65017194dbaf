// The 12-megapixel photo the picture benchmarks decode: smooth gradients with a little
// texture, so both encoders produce files of a realistic size. Made once per run in the
// temporary folder as a JPEG and a PNG.
#pragma once

#include "platform/image.h"
#include "tests/media/fixture_writers.h"

#include <filesystem>
#include <string>

namespace ruru::bench {

inline constexpr int kPhotoWidth = 4000;
inline constexpr int kPhotoHeight = 3000;

inline platform::Image MakePhotoScene()
{
    platform::Image image;
    image.width = kPhotoWidth;
    image.height = kPhotoHeight;
    image.pixels.resize(static_cast<std::size_t>(kPhotoWidth) * kPhotoHeight);
    std::uint32_t noise = 12345;
    for (int y = 0; y < kPhotoHeight; ++y) {
        for (int x = 0; x < kPhotoWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            const std::uint32_t n = (noise >> 16) & 7;
            const std::uint32_t r = (x * 255 / kPhotoWidth + n) & 0xFF;
            const std::uint32_t g = (y * 255 / kPhotoHeight + n) & 0xFF;
            const std::uint32_t b = ((x + y) * 255 / (kPhotoWidth + kPhotoHeight) + (x / 40 % 2) * 30) & 0xFF;
            image.pixels[static_cast<std::size_t>(y) * kPhotoWidth + x] =
                0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    return image;
}

struct PhotoFiles {
    std::string jpeg;
    std::string png;
};

inline const PhotoFiles& PhotoSceneFiles()
{
    static const PhotoFiles files = [] {
        const auto folder = std::filesystem::temp_directory_path();
        PhotoFiles made{(folder / "ruru_bench_4000x3000.jpg").string(),
                        (folder / "ruru_bench_4000x3000.png").string()};
        const platform::Image scene = MakePhotoScene();
        test::WriteFile(made.jpeg, test::WriteJpeg(scene, test::JpegLayout::Color420, 90));
        test::WriteFile(made.png, test::WritePng(scene, test::PngLayout::Rgb8));
        return made;
    }();
    return files;
}

} // namespace ruru::bench
