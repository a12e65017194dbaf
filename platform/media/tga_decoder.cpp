// Our own TGA reader: true-colour 15/16/24/32, grey 8 and colour-mapped pictures, raw or
// run-length coded, any corner as origin. TGA has no signature, so the header is checked
// strictly: anything a real writer would not produce is "not a picture".
#include "platform/media/picture_decoders.h"

#include <algorithm>
#include <vector>

namespace ruru::platform::detail {
namespace {

constexpr std::size_t kHeaderSize = 18;

struct TgaHeader {
    unsigned idLength = 0;
    unsigned mapType = 0;
    unsigned imageType = 0;
    unsigned mapFirst = 0;
    unsigned mapLength = 0;
    unsigned mapEntryBits = 0;
    unsigned width = 0;
    unsigned height = 0;
    unsigned pixelBits = 0;
    unsigned descriptor = 0;

    // The low four descriptor bits give the number of alpha bits per pixel; 0 makes every colour
    // opaque.
    unsigned AlphaBits() const { return descriptor & 0x0F; }
    bool RightToLeft() const { return (descriptor & 0x10) != 0; }
    bool TopDown() const { return (descriptor & 0x20) != 0; }
    // Types 9, 10 and 11 are the run-length forms of 1, 2 and 3, and `& 3` maps them back: 10 & 3
    // = 2. Both helpers are meaningful only once HeaderIsValid has accepted the type.
    bool RunLength() const { return imageType >= 9; }
    unsigned BaseType() const { return imageType & 3; } // 1 mapped, 2 true colour, 3 grey
};

unsigned Read16(const std::uint8_t* bytes)
{
    return bytes[0] | (static_cast<unsigned>(bytes[1]) << 8);
}

// Reads 18 bytes, so the caller checks the size first. Bytes 8 to 11, the picture's position on a
// screen, are skipped.
TgaHeader ParseHeader(const std::uint8_t* bytes)
{
    TgaHeader header;
    header.idLength = bytes[0];
    header.mapType = bytes[1];
    header.imageType = bytes[2];
    header.mapFirst = Read16(bytes + 3);
    header.mapLength = Read16(bytes + 5);
    header.mapEntryBits = bytes[7];
    header.width = Read16(bytes + 12);
    header.height = Read16(bytes + 14);
    header.pixelBits = bytes[16];
    header.descriptor = bytes[17];
    return header;
}

bool IsColorDepth(unsigned bits)
{
    return bits == 15 || bits == 16 || bits == 24 || bits == 32;
}

bool HeaderIsValid(const TgaHeader& h)
{
    if (h.mapType > 1 || (h.descriptor & 0xC0) != 0 || h.AlphaBits() > 8)
        return false;
    // A true-colour or grey picture may still carry a map, which DecodeTga steps over. Without a
    // map its first index and length must be zero, so the map size computed later is zero too.
    if (h.mapType == 1 ? (h.mapLength == 0 || !IsColorDepth(h.mapEntryBits))
                       : (h.mapFirst != 0 || h.mapLength != 0))
        return false;
    switch (h.imageType) {
    case 1:
    case 9:
        return h.mapType == 1 && (h.pixelBits == 8 || h.pixelBits == 16);
    case 2:
    case 10:
        return IsColorDepth(h.pixelBits);
    case 3:
    case 11:
        return h.pixelBits == 8;
    default:
        return false;
    }
}

// Repeats the top bits in the low ones so the full range is reached: 31 becomes 248 | 7 = 255, 16
// becomes 128 | 4 = 132, and 0 stays 0.
std::uint32_t Expand5(std::uint32_t value)
{
    return (value << 3) | (value >> 2);
}

// One stored colour (a pixel or a map entry) of `bits` bits to 0xAARRGGBB.
std::uint32_t ColorOf(const std::uint8_t* bytes, unsigned bits, bool useAlpha)
{
    switch (bits) {
    case 8:
        return Argb(0xFF, bytes[0], bytes[0], bytes[0]);
    case 15:
    case 16: {
        const unsigned value = Read16(bytes);
        // The top bit is alpha only in 16-bit colours of a picture that declares alpha bits. There
        // 0x7C00 is fully transparent red; otherwise it is opaque, 0xFFFF0000.
        const std::uint32_t alpha = bits == 16 && useAlpha ? ((value & 0x8000) != 0 ? 0xFF : 0) : 0xFF;
        return Argb(alpha, Expand5((value >> 10) & 31), Expand5((value >> 5) & 31), Expand5(value & 31));
    }
    case 24:
        return Argb(0xFF, bytes[2], bytes[1], bytes[0]);
    // Only 32 bits arrive here, as HeaderIsValid admits no other depth. The fourth byte is ignored
    // when the header declares no alpha.
    default:
        return Argb(useAlpha ? bytes[3] : 0xFF, bytes[2], bytes[1], bytes[0]);
    }
}

// Holds references only, so the header and the map must outlive it.
struct TgaPixels {
    const TgaHeader& header;
    const std::vector<std::uint32_t>& map; // empty unless colour-mapped
    unsigned bytesPerPixel;

    // The colour of one stored pixel, or false for an index outside the colour map.
    bool Decode(const std::uint8_t* bytes, std::uint32_t& color) const
    {
        if (header.BaseType() != 1) {
            color = ColorOf(bytes, header.pixelBits, header.AlphaBits() > 0);
            return true;
        }
        const unsigned index = bytesPerPixel == 1 ? bytes[0] : Read16(bytes);
        // Stored indices count from mapFirst. With mapFirst 16 and 10 entries, index 20 is entry 4
        // and 26 is refused. Testing the lower bound first keeps the unsigned subtraction from
        // wrapping.
        if (index < header.mapFirst || index - header.mapFirst >= map.size())
            return false;
        color = map[index - header.mapFirst];
        return true;
    }
};

// The file stores rows bottom-up unless the descriptor says top-down, and may store
// each row right-to-left; `index` counts pixels in file order.
std::size_t TargetOf(const TgaHeader& h, std::size_t index)
{
    // In a picture 4 wide and 3 high, index 1 is file row 0, column 1. Bottom-up that is y = 2, x
    // = 1, so target 9; stored right-to-left as well, x = 2 and the target is 10. Callers pass
    // only indices below the pixel count, so the width is not zero.
    const std::size_t fileRow = index / h.width;
    const std::size_t fileColumn = index % h.width;
    const std::size_t y = h.TopDown() ? fileRow : h.height - 1 - fileRow;
    const std::size_t x = h.RightToLeft() ? h.width - 1 - fileColumn : fileColumn;
    return y * h.width + x;
}

} // namespace

bool DecodeTga(std::span<const std::uint8_t> data, const PictureLimits& limits, Image& out,
               std::string& error)
{
    const std::string unknown = "not a picture format this program reads";
    if (data.size() < kHeaderSize) {
        error = unknown;
        return false;
    }
    const TgaHeader h = ParseHeader(data.data());
    if (!HeaderIsValid(h)) {
        error = unknown;
        return false;
    }
    // Rounds up to whole bytes, so 15 bits take 2.
    const unsigned bytesPerPixel = (h.pixelBits + 7) / 8;
    const unsigned mapEntryBytes = (h.mapEntryBits + 7) / 8;
    std::size_t position = kHeaderSize + h.idLength;
    const std::size_t mapBytes = std::size_t{h.mapLength} * mapEntryBytes;
    // Must come before the map is read and before `remaining` is computed, whose subtraction
    // relies on it.
    if (data.size() < position + mapBytes) {
        error = "TGA: the file ends inside the colour map";
        return false;
    }
    const bool mapAlpha = h.AlphaBits() > 0;
    std::vector<std::uint32_t> map;
    if (h.BaseType() == 1) {
        map.resize(h.mapLength);
        for (std::size_t i = 0; i < map.size(); ++i)
            map[i] = ColorOf(data.data() + position + i * mapEntryBytes, h.mapEntryBits, mapAlpha);
    }
    position += mapBytes;

    // Refuse before allocating when the remaining bytes cannot hold the promised pixels:
    // raw data needs every pixel, run-length data at least one packet per 128 pixels.
    const std::size_t pixelCount = std::size_t{h.width} * h.height;
    const std::size_t remaining = data.size() - position;
    // For 24-bit pixels, 40 remaining bytes give at most 40 / 4 * 128 = 1280 run-length pixels, or
    // 13 raw ones. The run-length figure is only an upper bound, so the loop below still checks
    // every packet.
    const std::size_t reachable =
        h.RunLength() ? (remaining / (1 + bytesPerPixel)) * 128 : remaining / bytesPerPixel;
    if (pixelCount > reachable) {
        error = "TGA: the file ends before the last pixel";
        return false;
    }
    if (!AllocatePixels(h.width, h.height, limits, out, error))
        return false;

    const TgaPixels pixels{h, map, bytesPerPixel};
    const std::string badIndex = "TGA: a pixel names a colour outside the colour map";
    std::size_t index = 0;
    // `index` counts finished pixels in file order and `position` is the next unread byte. Raw
    // data goes through as runs of one pixel, so both forms share the loop.
    while (index < pixelCount) {
        std::size_t run = 1;
        bool repeat = false;
        if (h.RunLength()) {
            if (position >= data.size())
                break;
            const std::uint8_t packet = data[position++];
            // The low seven bits hold the run length minus one: 0x83 repeats one stored pixel 4
            // times, while 0x03 is followed by 4 separate pixels.
            run = (packet & 0x7F) + 1u;
            repeat = (packet & 0x80) != 0;
        }
        // A last packet that runs past the picture is cut, which keeps the writes inside
        // out.pixels. Runs may cross row ends, since TargetOf places each pixel by itself.
        run = std::min(run, pixelCount - index);
        const std::size_t stored = repeat ? 1 : run;
        if (data.size() - position < stored * bytesPerPixel)
            break;
        std::uint32_t color = 0;
        for (std::size_t i = 0; i < run; ++i) {
            // A repeated pixel is decoded once, and `color` keeps its value for the rest of the
            // run.
            if ((!repeat || i == 0) &&
                !pixels.Decode(data.data() + position + (repeat ? 0 : i * bytesPerPixel), color)) {
                error = badIndex;
                return false;
            }
            out.pixels[TargetOf(h, index + i)] = color;
        }
        position += stored * bytesPerPixel;
        index += run;
    }
    // Both breaks above end here when the data runs out early. `out` may then hold part of the
    // picture, so its content counts only when the result is true.
    if (index < pixelCount) {
        error = "TGA: the file ends before the last pixel";
        return false;
    }
    return true;
}

} // namespace ruru::platform::detail
