// TIFF through libtiff's RGBA interface, which covers every photometric and sample layout
// libtiff knows. It reads from memory through client procedures, and its messages go to
// per-file handlers so that nothing is printed and nothing global is changed.
#include "platform/media/picture_decoders.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <tiffio.h>

namespace ruru::platform::detail {
namespace {

// One object serves as both the client handle of the read and seek callbacks and the user data of
// the error handler, so both casts in SourceOf find the same type. It must outlive the TIFF
// handle.
struct TiffSource {
    PictureSource& bytes;
    // An empty string means no error has been reported yet.
    char message[256] = {};
};

TiffSource& SourceOf(thandle_t handle)
{
    return *static_cast<TiffSource*>(handle);
}

tmsize_t TiffRead(thandle_t handle, void* target, tmsize_t count)
{
    // A negative count would turn into a huge size in the cast below.
    if (count <= 0)
        return 0;
    return static_cast<tmsize_t>(ReadSource(SourceOf(handle).bytes, target, static_cast<std::size_t>(count)));
}

tmsize_t TiffWrite(thandle_t, void*, tmsize_t)
{
    return -1;
}

toff_t TiffSeek(thandle_t handle, toff_t offset, int whence)
{
    PictureSource& bytes = SourceOf(handle).bytes;
    toff_t base = 0;
    if (whence == SEEK_CUR) {
        base = bytes.position;
    } else if (whence == SEEK_END) {
        base = bytes.size;
    } else if (whence != SEEK_SET) {
        return static_cast<toff_t>(-1);
    }
    // Offsets are unsigned: a backward seek arrives as a wrapped value.
    const toff_t target = base + offset;
    // With position 100, a seek of -20 arrives as 2^64 - 20 and the sum wraps round to 80.
    if (!SeekSource(bytes, target))
        return static_cast<toff_t>(-1);
    return target;
}

int TiffClose(thandle_t)
{
    // The bytes belong to DecodeTiff's caller, so closing the handle releases nothing.
    return 0;
}

toff_t TiffSize(thandle_t handle)
{
    return SourceOf(handle).bytes.size;
}

int TiffMap(thandle_t, void**, toff_t*)
{
    // Zero means that no mapping is available, which leaves libtiff with the read and seek
    // callbacks.
    return 0;
}

void TiffUnmap(thandle_t, void*, toff_t) {}

// Keeps the first message for DecodeTiff to put into its error text. A nonzero result stops
// libtiff from passing the message on to the global handler.
[[gnu::format(printf, 4, 0)]] int TiffError(TIFF*, void* userData, const char* module, const char* format,
                                            va_list arguments)
{
    TiffSource& source = SourceOf(userData);
    if (source.message[0] != '\0')
        return 1; // the first error is the cause; later ones follow from it
    // Both buffers cut long text short and stay terminated.
    char text[200];
    std::vsnprintf(text, sizeof text, format, arguments);
    std::snprintf(source.message, sizeof source.message, "%s%s%s", module != nullptr ? module : "",
                  module != nullptr ? ": " : "", text);
    return 1;
}

int TiffIgnore(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

struct TiffOptions {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TiffOptions() = default;
    TiffOptions(const TiffOptions&) = delete;
    TiffOptions& operator=(const TiffOptions&) = delete;
    ~TiffOptions() { TIFFOpenOptionsFree(options); }
};

// Closes the handle on every return path of DecodeTiff; it stays null when the open failed.
struct TiffFile {
    TIFF* tiff = nullptr;
    TiffFile() = default;
    TiffFile(const TiffFile&) = delete;
    TiffFile& operator=(const TiffFile&) = delete;
    ~TiffFile()
    {
        if (tiff != nullptr)
            TIFFClose(tiff);
    }
};

// libtiff hands back 0xAABBGGRR words, premultiplied whenever the file has alpha (it
// multiplies unassociated alpha in itself).
void ToArgb(Image& image, bool premultiplied)
{
    for (std::uint32_t& pixel : image.pixels) {
        std::uint32_t a = TIFFGetA(pixel), r = TIFFGetR(pixel), g = TIFFGetG(pixel), b = TIFFGetB(pixel);
        // Alpha 0 would divide by zero, and 255 leaves the colours as they are.
        if (premultiplied && a != 0 && a != 255) {
            // Undoes the premultiplication with rounding: red 64 at alpha 128 gives (16320 + 64) /
            // 128 = 128. A colour larger than its alpha would pass 255, hence the clamp.
            r = std::min<std::uint32_t>(255, (r * 255 + a / 2) / a);
            g = std::min<std::uint32_t>(255, (g * 255 + a / 2) / a);
            b = std::min<std::uint32_t>(255, (b * 255 + a / 2) / a);
        }
        pixel = Argb(a, r, g, b);
    }
}

bool HasAlpha(TIFF* tiff)
{
    std::uint16_t count = 0;
    std::uint16_t* kinds = nullptr;
    // A file without the tag has no alpha to undo.
    if (TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &count, &kinds) == 0 || kinds == nullptr)
        return false;
    return count > 0 && (kinds[0] == EXTRASAMPLE_ASSOCALPHA || kinds[0] == EXTRASAMPLE_UNASSALPHA);
}

} // namespace

bool DecodeTiff(PictureSource& bytes, const PictureLimits& limits, Image& out, std::string& error)
{
    // The order of these locals matters: they are destroyed in reverse, so the file is closed
    // while the source its callbacks use still exists.
    TiffSource source{bytes};
    TiffOptions options;
    if (options.options == nullptr) {
        error = "TIFF: out of memory";
        return false;
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options.options, TiffError, &source);
    TIFFOpenOptionsSetWarningHandlerExtR(options.options, TiffIgnore, nullptr);
    // A single strip or tile table larger than the picture's own pixels is not a real file.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.options,
                                        static_cast<tmsize_t>(limits.maxPixels * 4 + (1 << 20)));
    TiffFile file;
    // The "m" in the mode turns memory mapping off.
    file.tiff = TIFFClientOpenExt("picture", "rm", &source, TiffRead, TiffWrite, TiffSeek, TiffClose,
                                  TiffSize, TiffMap, TiffUnmap, options.options);
    if (file.tiff == nullptr) {
        error = std::string("TIFF: ") + (source.message[0] != '\0' ? source.message : "cannot open");
        return false;
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (TIFFGetField(file.tiff, TIFFTAG_IMAGEWIDTH, &width) == 0 ||
        TIFFGetField(file.tiff, TIFFTAG_IMAGELENGTH, &height) == 0) {
        error = "TIFF: no picture size";
        return false;
    }
    char why[1024] = {};
    // Asked before any pixels are allocated, so an unsupported layout costs nothing and gives its
    // reason in `why`.
    if (TIFFRGBAImageOK(file.tiff, why) == 0) {
        error = std::string("TIFF: ") + why;
        return false;
    }
    if (!AllocatePixels(width, height, limits, out, error))
        return false;
    // Rows come top first instead of libtiff's default of bottom first. The final 1 stops at the
    // first decoding error, so a damaged file fails rather than yielding a partial picture as
    // success.
    if (TIFFReadRGBAImageOriented(file.tiff, width, height, out.pixels.data(), ORIENTATION_TOPLEFT, 1) == 0) {
        error =
            std::string("TIFF: ") + (source.message[0] != '\0' ? source.message : "cannot read the pixels");
        return false;
    }
    // HasAlpha reads a tag, so this runs while the file is still open.
    ToArgb(out, HasAlpha(file.tiff));
    return true;
}

} // namespace ruru::platform::detail
