// Fixture files made on the fly, so the tests need no binary files beyond the movie clips.
#include "tests/media/fixture_writers.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <jpeglib.h>
#include <map>
#include <png.h>
#include <tiffio.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

namespace ruru::test {
namespace {

// Generates test pictures and sounds and encodes them as complete files held in memory.
// MakePicture computes pixels as 0xAARRGGBB words, and each picture writer takes them apart with
// A, R, G and B and packs them in the order and depth its format and layout ask for. PNG, JPEG,
// TIFF and Ogg Vorbis go through their own libraries and WriteWithQt through Qt's image writers,
// while TGA and WAV are put together byte by byte with Put16 and Put32. TIFF alone passes through
// a temporary file on disk, which ReadFile loads back.
std::uint32_t A(std::uint32_t p)
{
    return p >> 24;
}
std::uint32_t R(std::uint32_t p)
{
    return (p >> 16) & 0xFF;
}
std::uint32_t G(std::uint32_t p)
{
    return (p >> 8) & 0xFF;
}
std::uint32_t B(std::uint32_t p)
{
    return p & 0xFF;
}

// Low byte first, as TGA and WAV store their numbers: 0x1234 becomes 34 12. Bits above the lowest
// 16 are dropped.
void Put16(Bytes& out, unsigned value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// The low half goes first to keep the whole number little-endian: 0x11223344 becomes 44 33 22 11.
void Put32(Bytes& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Pixels lie row after row with no padding. There is no bounds check, so x and y must be inside
// the picture.
std::uint32_t PixelAt(const platform::Image& image, int x, int y)
{
    return image.pixels[static_cast<std::size_t>(y) * image.width + x];
}

// Distinct colours in first-seen order.
std::vector<std::uint32_t> PaletteOf(const platform::Image& image)
{
    std::vector<std::uint32_t> palette;
    // Searches the colours found so far for each pixel, which is quick only while the picture has
    // few of them.
    for (std::uint32_t p : image.pixels)
        if (std::find(palette.begin(), palette.end(), p) == palette.end())
            palette.push_back(p);
    return palette;
}

// Gives the palette's size when the colour is missing. The callers pass a palette that PaletteOf
// built from the same image, so the colour is found.
std::size_t IndexOf(const std::vector<std::uint32_t>& palette, std::uint32_t p)
{
    return static_cast<std::size_t>(std::find(palette.begin(), palette.end(), p) - palette.begin());
}

// libpng calls this with each piece of output; the io pointer is the Bytes that WritePng
// registered, and the pieces are appended in order.
void PngWriteToVector(png_structp png, png_bytep data, png_size_t size)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}

// Nothing is buffered, so there is nothing to flush. It must still be passed, because with a null
// pointer libpng uses its default flush, which takes the io pointer for a FILE.
void PngFlush(png_structp) {}

} // namespace

// The pixels depend only on size, kind and position, so a test can make the same picture again and
// compare it with what a decoder returned.
platform::Image MakePicture(int width, int height, PictureKind kind)
{
    // Sixteen different colours, so a palette made from them fits 4-bit indices. Several are
    // partly transparent and one fully, which gives transparent palette entries something to show.
    static constexpr std::uint32_t kColors[16] = {
        0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFF00, 0x00000000, 0xFF123456,
        0x40ABCDEF, 0xFF808080, 0xC0102030, 0xFFFEDCBA, 0x20FF00FF, 0xFF00FFFF, 0xFF7F7F00, 0xFF3C1E0F};
    platform::Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The mask keeps each channel within a byte by wrapping: at x = 10, y = 0 the values
            // are r = 370 & 255 = 114, g = 50, b = 17 and a = 270 & 255 = 14.
            const std::uint32_t r = (x * 37 + y * 11) & 0xFF, g = (x * 5 + y * 29) & 0xFF,
                                b = (x * y * 3 + 17) & 0xFF, a = ((x + y) * 23 + 40) & 0xFF;
            std::uint32_t p = 0;
            switch (kind) {
            case PictureKind::Alpha:
                p = (a << 24) | (r << 16) | (g << 8) | b;
                break;
            case PictureKind::Opaque:
                p = 0xFF000000u | (r << 16) | (g << 8) | b;
                break;
            case PictureKind::Grey:
                // The three channels are equal, so a grey writer can store just the red one and
                // lose nothing.
                p = 0xFF000000u | (r << 16) | (r << 8) | r;
                break;
            case PictureKind::FewColors:
                // Each row starts three colours further on than the one above: x = 5, y = 4 gives
                // 17 % 16, which is colour 1.
                p = kColors[(x + 3 * y) % 16];
                break;
            }
            image.pixels[static_cast<std::size_t>(y) * width + x] = p;
        }
    }
    return image;
}

Bytes WritePng(const platform::Image& image, PngLayout layout)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, PngWriteToVector, PngFlush);
    // These defaults describe 8-bit RGBA and stay in force for the layouts the switch does not
    // name, Interlaced among them.
    int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    int depth = 8;
    int channels = 4;
    std::vector<std::uint32_t> palette;
    switch (layout) {
    case PngLayout::Rgb8:
        colorType = PNG_COLOR_TYPE_RGB;
        channels = 3;
        break;
    case PngLayout::Grey8:
        colorType = PNG_COLOR_TYPE_GRAY;
        channels = 1;
        break;
    case PngLayout::Grey2:
        colorType = PNG_COLOR_TYPE_GRAY;
        channels = 1;
        depth = 2;
        break;
    case PngLayout::Palette:
    case PngLayout::PaletteTrns:
        colorType = PNG_COLOR_TYPE_PALETTE;
        channels = 1;
        palette = PaletteOf(image);
        // Up to 16 colours fit in 4 bits, two pixels to a byte. Above that a full byte is used, so
        // the picture must not have more than 256 colours.
        depth = palette.size() <= 16 ? 4 : 8;
        break;
    case PngLayout::Rgba16:
        depth = 16;
        break;
    default:
        break;
    }
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height),
                 depth, colorType, layout == PngLayout::Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) {
        std::vector<png_color> colors;
        std::vector<png_byte> alphas;
        // Colours and alphas are filled in step, because PNG matches the two tables by position.
        for (std::uint32_t p : palette) {
            colors.push_back(png_color{static_cast<png_byte>(R(p)), static_cast<png_byte>(G(p)),
                                       static_cast<png_byte>(B(p))});
            alphas.push_back(static_cast<png_byte>(A(p)));
        }
        png_set_PLTE(png, info, colors.data(), static_cast<int>(colors.size()));
        // Without this table the palette's alpha is not stored, so the plain Palette layout
        // decodes as opaque.
        if (layout == PngLayout::PaletteTrns)
            png_set_tRNS(png, info, alphas.data(), static_cast<int>(alphas.size()), nullptr);
    }
    png_write_info(png, info);
    // Rounded up to whole bytes: 5 pixels at 2 bits are 10 bits, and (10 + 7) / 8 gives 2.
    const std::size_t rowBytes = (static_cast<std::size_t>(image.width) * channels * depth + 7) / 8;
    // The rows must start at zero, because pixels smaller than a byte are ORed into place below.
    std::vector<Bytes> rows(static_cast<std::size_t>(image.height), Bytes(rowBytes, 0));
    for (int y = 0; y < image.height; ++y) {
        Bytes& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = PixelAt(image, x, y);
            const std::uint32_t values[4] = {R(p), G(p), B(p), A(p)};
            if (depth == 16) {
                for (int c = 0; c < 4; ++c) {
                    // Writing the byte twice multiplies it by 257, so 0x80 becomes 0x8080 and 255
                    // becomes 65535, exactly the full 16-bit range. With both bytes equal, their
                    // order does not matter.
                    row[static_cast<std::size_t>(x) * 8 + c * 2] = static_cast<std::uint8_t>(values[c]);
                    row[static_cast<std::size_t>(x) * 8 + c * 2 + 1] = static_cast<std::uint8_t>(values[c]);
                }
            } else if (channels >= 3) {
                for (int c = 0; c < channels; ++c)
                    row[static_cast<std::size_t>(x) * channels + c] = static_cast<std::uint8_t>(values[c]);
            } else {
                // Grey keeps only its top bits: at depth 2 the value 200 becomes 200 >> 6 = 3.
                // With a palette the value is the colour's index.
                const std::uint32_t value = palette.empty() ? values[0] >> (8 - depth)
                                                            : static_cast<std::uint32_t>(IndexOf(palette, p));
                const std::size_t bit = static_cast<std::size_t>(x) * depth;
                // PNG puts the leftmost pixel in the highest bits: at depth 2 the pixel x = 1
                // starts at bit 2 and is shifted left by 8 - 2 - 2 = 4.
                row[bit / 8] |= static_cast<std::uint8_t>(value << (8 - depth - bit % 8));
            }
        }
    }
    // png_write_image takes all rows at once, because interlacing passes over the picture several
    // times. The rows must stay in place until it returns.
    std::vector<png_bytep> pointers;
    for (Bytes& row : rows)
        pointers.push_back(row.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

Bytes WriteJpeg(const platform::Image& image, JpegLayout layout, int quality)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself and may replace it as the output
    // grows. The final address and size are in these variables only after jpeg_finish_compress.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    int components = 3;
    info.in_color_space = JCS_RGB;
    if (layout == JpegLayout::Grey) {
        components = 1;
        info.in_color_space = JCS_GRAYSCALE;
    } else if (layout == JpegLayout::Cmyk) {
        components = 4;
        info.in_color_space = JCS_CMYK;
    }
    info.input_components = components;
    // The defaults depend on the input colour space, so that is set before this call. Quality,
    // sampling and progression change the defaults and so come after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // Equal factors of 1 keep the colour channels at full resolution, where the defaults for a
    // colour picture would halve them in both directions.
    if (layout == JpegLayout::Color444 || layout == JpegLayout::Progressive)
        for (int c = 0; c < info.num_components; ++c)
            info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    if (layout == JpegLayout::Progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    Bytes row(static_cast<std::size_t>(image.width) * components);
    // jpeg_write_scanlines advances next_scanline, so that call is what moves this loop on.
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = PixelAt(image, x, y);
            const std::size_t at = static_cast<std::size_t>(x) * components;
            if (components == 1) {
                row[at] = static_cast<std::uint8_t>(R(p));
            } else {
                // Adobe CMYK is stored inverted: with K at 255 the three inks carry R, G, B.
                row[at] = static_cast<std::uint8_t>(R(p));
                row[at + 1] = static_cast<std::uint8_t>(G(p));
                row[at + 2] = static_cast<std::uint8_t>(B(p));
                if (components == 4)
                    row[at + 3] = 255;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Copied out first, because the memory belongs to libjpeg's malloc and is released on the next
    // line.
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// The layout decides the number of samples, the compression, the meaning of alpha, and whether
// pixels go out as tiles or scanlines. The result is empty when no temporary file can be made.
Bytes WriteTiff(const platform::Image& image, TiffLayout layout)
{
    std::string path = (std::filesystem::temp_directory_path() / "ruru_fixture_XXXXXX").string();
    // mkstemp replaces the X's in `path` itself and creates the file, so the name is unique. Only
    // the name is needed, which is why the descriptor is closed and TIFFOpen opens the path again.
    const int descriptor = mkstemp(path.data());
    if (descriptor < 0)
        return {};
    close(descriptor);
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    const bool alpha = layout == TiffLayout::RgbaUnassociated || layout == TiffLayout::RgbaAssociated ||
                       layout == TiffLayout::Tiled;
    const int samples = layout == TiffLayout::Grey ? 1 : alpha ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, layout == TiffLayout::Lzw ? COMPRESSION_LZW : COMPRESSION_NONE);
    if (alpha) {
        // Says how the fourth sample is to be read: associated alpha means the colours are already
        // multiplied by it, and `fill` has to match.
        std::uint16_t kind =
            layout == TiffLayout::RgbaAssociated ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    // Encodes `count` pixels of line y, starting at x0, into the front of `row`. Positions beyond
    // the picture become zeros, which pads the tiles at the right and bottom edges.
    auto fill = [&](Bytes& row, int y, int x0, int count) {
        for (int i = 0; i < count; ++i) {
            const int x = x0 + i;
            const std::uint32_t p = x < image.width && y < image.height ? PixelAt(image, x, y) : 0;
            std::uint32_t values[4] = {R(p), G(p), B(p), A(p)};
            // Multiplies the colours by alpha, with 127 added to round to nearest: colour 150 at
            // alpha 100 gives (15000 + 127) / 255 = 59, where plain division would give 58.
            if (layout == TiffLayout::RgbaAssociated)
                for (int c = 0; c < 3; ++c)
                    values[c] = (values[c] * values[3] + 127) / 255;
            for (int c = 0; c < samples; ++c)
                row[static_cast<std::size_t>(i) * samples + c] = static_cast<std::uint8_t>(values[c]);
        }
    };
    if (layout == TiffLayout::Tiled) {
        // TIFF requires tile sides to be multiples of 16. A 20 x 20 picture thus takes four tiles,
        // three of them partly padding.
        const int tile = 16;
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, tile);
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, tile);
        Bytes buffer(static_cast<std::size_t>(tile) * tile * samples);
        for (int ty = 0; ty < image.height; ty += tile) {
            for (int tx = 0; tx < image.width; tx += tile) {
                for (int y = 0; y < tile; ++y) {
                    Bytes row(static_cast<std::size_t>(tile) * samples);
                    fill(row, ty + y, tx, tile);
                    std::copy(row.begin(), row.end(),
                              buffer.begin() + static_cast<std::ptrdiff_t>(y) * tile * samples);
                }
                TIFFWriteTile(tiff, buffer.data(), static_cast<std::uint32_t>(tx),
                              static_cast<std::uint32_t>(ty), 0, 0);
            }
        }
    } else {
        // A small strip height splits the picture into several strips: 10 rows make strips of 4, 4
        // and 2.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 4);
        Bytes row(static_cast<std::size_t>(image.width) * samples);
        for (int y = 0; y < image.height; ++y) {
            fill(row, y, 0, image.width);
            TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0);
        }
    }
    // Closing writes the directory that makes the file readable, so it has to come before
    // ReadFile.
    TIFFClose(tiff);
    Bytes out = ReadFile(path);
    std::filesystem::remove(path);
    return out;
}

Bytes WriteTga(const platform::Image& image, const TgaLayout& layout)
{
    // The run-length types are the plain ones plus 8, so the low two bits give the base for both:
    // 1 and 9 are colour-mapped, 2 and 10 true colour, 3 and 11 grey.
    const int base = layout.imageType & 3;
    const bool runLength = layout.imageType >= 9;
    std::vector<std::uint32_t> palette;
    if (base == 1)
        palette = PaletteOf(image);
    // In a colour-mapped file the alpha is in the map entries, so their size counts, not that of
    // the index. 32-bit colours carry 8 alpha bits; otherwise a layout with alpha declares 1.
    const int alphaBits = !layout.alpha                                                ? 0
                          : (base == 1 ? layout.mapEntryBits : layout.pixelBits) == 32 ? 8
                                                                                       : 1;
    Bytes out;
    out.push_back(3); // an image id, to be skipped
    out.push_back(base == 1 ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(layout.imageType));
    Put16(out, 0);
    Put16(out, static_cast<unsigned>(palette.size()));
    out.push_back(static_cast<std::uint8_t>(base == 1 ? layout.mapEntryBits : 0));
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<unsigned>(image.width));
    Put16(out, static_cast<unsigned>(image.height));
    out.push_back(static_cast<std::uint8_t>(layout.pixelBits));
    // The low bits hold the alpha depth and the two flags the pixel order: 8 alpha bits stored
    // from the top give 0x28.
    out.push_back(
        static_cast<std::uint8_t>(alphaBits | (layout.rightToLeft ? 0x10 : 0) | (layout.topDown ? 0x20 : 0)));
    // Three bytes, matching the id length at the start of the header.
    out.insert(out.end(), {'i', 'd', '!'});
    // Encodes one colour for a map entry or a pixel: 8 bits store red as grey, 15 and 16 pack five
    // bits per channel, and 24 and 32 go out in the order blue, green, red, with alpha last.
    auto color = [](Bytes& to, std::uint32_t p, int bits) {
        if (bits == 8) {
            to.push_back(static_cast<std::uint8_t>(R(p)));
        } else if (bits == 15 || bits == 16) {
            // Each channel loses its low three bits: red 255, green 128 and blue 0 give 31 << 10 |
            // 16 << 5 = 0x7E00. At 16 bits an alpha of 128 or more sets the top bit, making
            // 0xFE00.
            const unsigned value = ((R(p) >> 3) << 10) | ((G(p) >> 3) << 5) | (B(p) >> 3) |
                                   (bits == 16 && A(p) >= 128 ? 0x8000 : 0);
            Put16(to, value);
        } else {
            to.insert(to.end(), {static_cast<std::uint8_t>(B(p)), static_cast<std::uint8_t>(G(p)),
                                 static_cast<std::uint8_t>(R(p))});
            if (bits == 32)
                to.push_back(static_cast<std::uint8_t>(A(p)));
        }
    };
    for (std::uint32_t p : palette)
        color(out, p, layout.mapEntryBits);
    std::vector<Bytes> stored; // the pixels in file order, each encoded
    for (int row = 0; row < image.height; ++row) {
        // Unless stored from the top, the file begins with the bottom line: in a picture 4 high,
        // row 0 takes y = 3.
        const int y = layout.topDown ? row : image.height - 1 - row;
        for (int column = 0; column < image.width; ++column) {
            const int x = layout.rightToLeft ? image.width - 1 - column : column;
            const std::uint32_t p = PixelAt(image, x, y);
            Bytes one;
            if (base == 1) {
                const std::size_t index = IndexOf(palette, p);
                if (layout.pixelBits == 8)
                    one.push_back(static_cast<std::uint8_t>(index));
                else
                    Put16(one, static_cast<unsigned>(index));
            } else {
                color(one, p, layout.pixelBits);
            }
            stored.push_back(one);
        }
    }
    if (!runLength) {
        for (const Bytes& one : stored)
            out.insert(out.end(), one.begin(), one.end());
        return out;
    }
    // Runs of equal pixels become run packets, everything else raw packets.
    std::size_t i = 0;
    while (i < stored.size()) {
        std::size_t run = 1;
        // Encoded bytes are compared, so pixels that differ only in bits the depth drops still
        // form a run. The limit is 128 because the count is stored less one in 7 bits.
        while (i + run < stored.size() && run < 128 && stored[i + run] == stored[i])
            ++run;
        if (run >= 2) {
            // The top bit marks a run packet: five equal pixels give 0x80 | 4 = 0x84, followed by
            // the pixel once.
            out.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            out.insert(out.end(), stored[i].begin(), stored[i].end());
            i += run;
            continue;
        }
        std::size_t raw = 1;
        // A raw packet stops before a pixel equal to the one after it, leaving that pair to a run.
        // For A B C C C it takes A and B (count byte 1), and the next pass writes the three C's as
        // a run (0x82).
        while (i + raw < stored.size() && raw < 128 &&
               (i + raw + 1 >= stored.size() || stored[i + raw] != stored[i + raw + 1]))
            ++raw;
        out.push_back(static_cast<std::uint8_t>(raw - 1));
        for (std::size_t k = 0; k < raw; ++k)
            out.insert(out.end(), stored[i + k].begin(), stored[i + k].end());
        i += raw;
    }
    return out;
}

Bytes WriteWithQt(const platform::Image& image, const char* format)
{
    // Format_ARGB32 holds the same 0xAARRGGBB words as the image, so whole rows can be copied
    // without converting pixels.
    QImage picture(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y)
        std::memcpy(picture.scanLine(y), image.pixels.data() + static_cast<std::size_t>(y) * image.width,
                    static_cast<std::size_t>(image.width) * 4);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is one of Qt's image format names. If Qt cannot write it, the returned bytes are
    // empty.
    picture.save(&buffer, format);
    return Bytes(bytes.begin(), bytes.end());
}

namespace {

// Makes the 44 bytes that come before the samples of an uncompressed WAV file; the caller appends
// exactly `dataBytes` bytes after them.
Bytes WavHeader(std::size_t dataBytes, int channels, int rate, int bits)
{
    Bytes out{'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes, so it is 44 - 8 = 36 plus the data.
    Put32(out, static_cast<std::uint32_t>(36 + dataBytes));
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<unsigned>(channels));
    Put32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
    Put32(out, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(out, static_cast<unsigned>(channels * bits / 8));
    Put16(out, static_cast<unsigned>(bits));
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    Put32(out, static_cast<std::uint32_t>(dataBytes));
    return out;
}

} // namespace

// The samples of all channels are interleaved, and each takes two bytes, hence the doubled data
// size.
Bytes WriteWav(const std::vector<std::int16_t>& samples, int channels, int rate)
{
    Bytes out = WavHeader(samples.size() * 2, channels, rate, 16);
    // The cast keeps the bit pattern of negative samples: -2 becomes 0xFFFE and is stored as FE
    // FF.
    for (std::int16_t s : samples)
        Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

// 8-bit WAV samples are unsigned with silence at 128, so they are copied as they are.
Bytes WriteWav8(const std::vector<std::uint8_t>& samples, int channels, int rate)
{
    Bytes out = WavHeader(samples.size(), channels, rate, 8);
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

// Encodes interleaved float samples as Ogg Vorbis. Data moves from the analysis buffer to blocks,
// from blocks to packets and from packets to pages, and each stage is emptied before more input
// goes in.
Bytes WriteOgg(const std::vector<float>& samples, int channels, int rate)
{
    Bytes out;
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, rate, 0.5f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1234);
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    // A Vorbis stream must begin with these three packets in this order, or a decoder cannot set
    // itself up.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    auto appendPage = [&] {
        // The page points into memory owned by the stream and is valid only until the next call on
        // it, so it is copied at once.
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    // Flushing forces the headers out even though they do not fill a page, so that audio starts on
    // a fresh page as Vorbis in Ogg requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage();
    // An incomplete last frame is left out: 2051 stereo samples make 1025 frames.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    std::size_t done = 0;
    bool ended = false;
    while (!ended) {
        // 2500 frames are fed as 1024, 1024 and 452, and the next chunk of 0 ends the input.
        const std::size_t chunk = std::min<std::size_t>(1024, frames - done);
        if (chunk == 0) {
            // Writing zero frames tells the encoder that the input is over, so it marks the last
            // packet as the end of the stream.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
            // The encoder wants one array per channel, so the interleaved samples are split: in
            // stereo, frame 3 of channel 1 comes from sample 7.
            for (std::size_t i = 0; i < chunk; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = samples[(done + i) * static_cast<std::size_t>(channels) + c];
            vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
            done += chunk;
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                // pageout gives a page only when enough data has collected or the stream ends, so
                // packets may wait here through several chunks.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage();
                    if (ogg_page_eos(&page) != 0)
                        ended = true;
                }
            }
        }
        // Input ends only once, so the loop stops here even if no page carried the end mark; the
        // flush below writes whatever is left.
        if (chunk == 0)
            break;
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        appendPage();
    // The block and the analysis state rest on the info, so they are cleared before it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Replaces an existing file. If the file cannot be opened, the stream is already in a failed
// state, the write does nothing and the result is false.
bool WriteFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// A file that cannot be opened gives empty bytes, the same as an empty file, so the caller cannot
// tell the two apart.
Bytes ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

} // namespace ruru::test
