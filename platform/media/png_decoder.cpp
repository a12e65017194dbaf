// PNG through libpng. libpng reports errors by longjmp, so each setjmp sits in a small
// function whose locals are all trivial; C++ objects live in the caller, between the stages.
#include "platform/media/picture_decoders.h"

#include <bit>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <png.h>
#include <vector>

namespace ruru::platform::detail {
namespace {

// Deflate cannot expand data by more than about 1032:1, so a header that promises more
// pixel data than that is damaged or hostile and is refused before anything is allocated.
constexpr std::int64_t kMaxDeflateRatio = 1040;

struct PngSource {
    PictureSource& bytes;
    char message[256] = {};
};

void PngRead(png_structp png, png_bytep target, png_size_t count)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (ReadSource(source->bytes, target, count) != count)
        png_error(png, "the file ends too early");
}

[[noreturn]] void PngFail(png_structp png, png_const_charp message)
{
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message);
    png_longjmp(png, 1);
}

void PngIgnoreWarning(png_structp, png_const_charp) {}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    explicit PngReader(PngSource& source)
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, PngFail, PngIgnoreWarning);
        if (png != nullptr)
            info = png_create_info_struct(png);
    }
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

bool ReadInfo(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    // Only IHDR, PLTE, tRNS and IDAT make the picture. libpng reads most other chunks (texts,
    // a suggested palette, a profile) whole into memory of the size they claim, and a few bytes
    // may claim gigabytes: they are skipped unread instead.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_read_fn(png, png_get_error_ptr(png), PngRead);
    png_read_info(png, info);
    return true;
}

// Sets the transforms that make every kind of PNG come out as 8-bit B, G, R, A bytes,
// which is 0xAARRGGBB in a little-endian word.
bool SetTransforms(png_structp png, png_infop info)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    const int colorType = png_get_color_type(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0)
        png_set_tRNS_to_alpha(png);
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    if constexpr (std::endian::native == std::endian::little) {
        png_set_bgr(png);
    } else {
        png_set_swap_alpha(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return true;
}

bool ReadRows(png_structp png, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_read_image(png, rows);
    return true;
}

} // namespace

bool DecodePng(PictureSource& bytes, const PictureLimits& limits, Image& out, std::string& error)
{
    PngSource source{bytes};
    PngReader reader(source);
    if (reader.png == nullptr || reader.info == nullptr) {
        error = "PNG: out of memory";
        return false;
    }
    if (!ReadInfo(reader.png, reader.info)) {
        error = std::string("PNG: ") + source.message;
        return false;
    }
    const std::int64_t width = png_get_image_width(reader.png, reader.info);
    const std::int64_t height = png_get_image_height(reader.png, reader.info);
    if (!CheckSize(width, height, limits, error))
        return false;
    // The rows as stored: one filter byte and the packed samples each (in double: a hostile
    // width times 64 bits per pixel times the height does not fit 64-bit integers).
    const double storedBits = static_cast<double>(width) * png_get_bit_depth(reader.png, reader.info) *
                              png_get_channels(reader.png, reader.info);
    const double storedBytes = static_cast<double>(height) * (1 + std::ceil(storedBits / 8));
    if (storedBytes / kMaxDeflateRatio > static_cast<double>(bytes.size)) {
        error = "PNG: the file is too small for " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels";
        return false;
    }
    if (!AllocatePixels(width, height, limits, out, error))
        return false;
    if (!SetTransforms(reader.png, reader.info)) {
        error = std::string("PNG: ") + source.message;
        return false;
    }
    if (png_get_rowbytes(reader.png, reader.info) != static_cast<png_size_t>(width) * 4) {
        error = "PNG: unexpected row layout";
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = reinterpret_cast<png_bytep>(out.pixels.data() + y * static_cast<std::size_t>(width));
    if (!ReadRows(reader.png, rows.data())) {
        error = std::string("PNG: ") + source.message;
        return false;
    }
    return true;
}

} // namespace ruru::platform::detail
