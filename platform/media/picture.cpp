// Sniffs the format from the first bytes and hands the whole buffer to one decoder.
// TGA has no signature, so it comes last and relies on its decoder's strict header check.
#include "platform/media/picture.h"

#include "platform/media/picture_decoders.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

namespace ruru::platform {
namespace {

template <std::size_t N>
bool StartsWith(std::span<const std::uint8_t> data, const std::array<std::uint8_t, N>& magic)
{
    return data.size() >= N && std::equal(magic.begin(), magic.end(), data.begin());
}

constexpr std::array<std::uint8_t, 8> kPngMagic{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::array<std::uint8_t, 3> kJpegMagic{0xFF, 0xD8, 0xFF};
constexpr std::array<std::uint8_t, 4> kTiffLittle{'I', 'I', 42, 0};
constexpr std::array<std::uint8_t, 4> kTiffBig{'M', 'M', 0, 42};
constexpr std::array<std::uint8_t, 4> kBigTiffLittle{'I', 'I', 43, 0};
constexpr std::array<std::uint8_t, 4> kBigTiffBig{'M', 'M', 0, 43};
constexpr std::array<std::uint8_t, 2> kBmpMagic{'B', 'M'};
constexpr std::array<std::uint8_t, 4> kIcoMagic{0, 0, 1, 0};

bool Dispatch(std::span<const std::uint8_t> data, const PictureLimits& limits, Image& out, std::string& error)
{
    if (data.empty()) {
        error = "the file is empty";
        return false;
    }
    if (StartsWith(data, kPngMagic))
        return detail::DecodePng(data, limits, out, error);
    if (StartsWith(data, kJpegMagic))
        return detail::DecodeJpeg(data, limits, out, error);
    if (StartsWith(data, kTiffLittle) || StartsWith(data, kTiffBig) || StartsWith(data, kBigTiffLittle) ||
        StartsWith(data, kBigTiffBig))
        return detail::DecodeTiff(data, limits, out, error);
    if (StartsWith(data, kBmpMagic))
        return detail::DecodeWithQt(data, "bmp", limits, out, error);
    if (StartsWith(data, kIcoMagic))
        return detail::DecodeWithQt(data, "ico", limits, out, error);
    return detail::DecodeTga(data, limits, out, error);
}

} // namespace

namespace detail {

bool CheckSize(std::int64_t width, std::int64_t height, const PictureLimits& limits, std::string& error)
{
    if (width <= 0 || height <= 0) {
        error = "the picture has no pixels (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return false;
    }
    // Checked one side at a time first, so the product cannot overflow.
    if (width > limits.maxPixels || height > limits.maxPixels || width * height > limits.maxPixels) {
        error = "the picture is too large (" + std::to_string(width) + " x " + std::to_string(height) + ")";
        return false;
    }
    return true;
}

bool AllocatePixels(std::int64_t width, std::int64_t height, const PictureLimits& limits, Image& out,
                    std::string& error)
{
    if (!CheckSize(width, height, limits, error))
        return false;
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels.resize(static_cast<std::size_t>(width * height));
    return true;
}

} // namespace detail

bool DecodePicture(std::span<const std::uint8_t> data, Image& out, std::string& error,
                   const PictureLimits& limits)
{
    out = Image{};
    if (Dispatch(data, limits, out, error))
        return true;
    out = Image{};
    return false;
}

bool LoadPicture(const std::string& path, Image& out, std::string& error, const PictureLimits& limits)
{
    out = Image{};
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size < 0 || !in) {
        error = "cannot read " + path;
        return false;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        error = "cannot read " + path;
        return false;
    }
    return DecodePicture(bytes, out, error, limits);
}

} // namespace ruru::platform
