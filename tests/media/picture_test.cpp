// Pictures made by the real encoders, read back through the picture service and compared
// pixel by pixel; then a table of damaged and hostile files that must all fail cleanly.
#include "platform/media/picture.h"
#include "tests/media/fixture_writers.h"

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <zlib.h>

namespace ruru {
namespace {

using platform::Image;
using test::Bytes;
using test::PictureKind;

// Largest difference of any channel of any pixel; sizes must match.
int MaxDifference(const Image& a, const Image& b)
{
    // Two channels differ by 255 at most, so 1000 exceeds every tolerance used here and a size
    // mismatch cannot pass. Comparing the pixel counts too keeps the loop below inside both
    // vectors.
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size())
        return 1000;
    int worst = 0;
    // Each pixel is compared byte by byte, alpha included: 0xFF102030 against 0xFF102430 gives 4,
    // from the byte at shift 8. The casts to int come before the subtraction, which would
    // otherwise wrap around for a negative difference.
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                                             static_cast<int>((b.pixels[i] >> shift) & 0xFF)));
    return worst;
}

Image Decode(const Bytes& bytes)
{
    // A failed decode is recorded without ending the test, because gtest's ASSERT macros work only
    // in functions that return void. The caller still gets the image as the reader left it.
    Image image;
    std::string error;
    EXPECT_TRUE(platform::DecodePicture(bytes, image, error)) << error;
    return image;
}

// The image is taken by value, so the caller's source stays as it was and can serve as both the
// input and the base of the expected result.
template <typename F> Image Map(Image image, F f)
{
    for (auto& p : image.pixels)
        p = f(p);
    return image;
}

// The expected pixel for a layout that stores no alpha: the colour bytes stay as they are, even
// where the source pixel was fully transparent.
std::uint32_t Opaque(std::uint32_t p)
{
    return p | 0xFF000000u;
}

// Five-bit channels as the reader widens them, alpha as one bit or none.
std::uint32_t Quantize5(std::uint32_t p, bool alphaBit)
{
    // Keeps the top five bits and copies the highest three of them into the gap below, so the
    // range still ends at 255. For 200 the five bits are 25, and 200 | 6 gives 206; 255 stays 255.
    auto q = [](std::uint32_t v) { return ((v >> 3) << 3) | ((v >> 3) >> 2); };
    // One bit of alpha splits at the middle: 127 becomes 0 and 128 becomes 255. Without that bit
    // every pixel is opaque.
    const std::uint32_t a = alphaBit ? ((p >> 24) >= 128 ? 0xFF : 0) : 0xFF;
    return (a << 24) | (q((p >> 16) & 0xFF) << 16) | (q((p >> 8) & 0xFF) << 8) | q(p & 0xFF);
}

// Shares one QGuiApplication among all tests of the suite; it is created before the first test and
// destroyed after the last.
class PictureTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // QGuiApplication keeps referring to argc and argv for as long as it lives, so they are
        // static and not locals that end with this function.
        static int argc = 1;
        static char name[] = "picture_test";
        static char* argv[] = {name, nullptr};
        // Qt allows a single application object per process. If one exists already, the pointer
        // stays null and the reset at the end does nothing.
        if (QGuiApplication::instance() == nullptr)
            application = std::make_unique<QGuiApplication>(argc, argv);
    }
    static void TearDownTestSuite() { application.reset(); }
    static std::unique_ptr<QGuiApplication> application;
};
std::unique_ptr<QGuiApplication> PictureTest::application;

TEST_F(PictureTest, PngLayoutsDecodeExactly)
{
    // The odd width makes packed rows end inside a byte: 13 pixels of two bits take 26 bits, so
    // the fourth byte of a row is only partly used. Seven rows also leave an incomplete 8 by 8
    // block for the interlaced layout.
    const Image alpha = test::MakePicture(13, 7, PictureKind::Alpha);
    const Image grey = test::MakePicture(13, 7, PictureKind::Grey);
    const Image few = test::MakePicture(13, 7, PictureKind::FewColors);
    // The source is held by reference, so the pictures above must outlive the table; the expected
    // image is a copy of its own.
    struct Case {
        test::PngLayout layout;
        const Image& source;
        Image expected;
    } cases[] = {
        {test::PngLayout::Rgba8, alpha, alpha},
        {test::PngLayout::Rgb8, alpha, Map(alpha, Opaque)},
        {test::PngLayout::Grey8, grey, grey},
        {test::PngLayout::Grey2, grey,
         Map(grey,
             [](std::uint32_t p) {
                 // Two bits leave four grey levels, spread over the full range by 85: grey 180 has
                 // the top bits 2 and comes back as 170, and level 3 gives 255.
                 const std::uint32_t v = ((p & 0xFF) >> 6) * 85;
                 return 0xFF000000u | (v << 16) | (v << 8) | v;
             })},
        {test::PngLayout::Palette, few, Map(few, Opaque)},
        {test::PngLayout::PaletteTrns, few, few},
        {test::PngLayout::Rgba16, alpha, alpha},
        {test::PngLayout::Interlaced, alpha, alpha},
    };
    // PNG is lossless, so once the expected image allows for what a layout cannot store, no
    // difference at all is accepted.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        EXPECT_EQ(MaxDifference(Decode(test::WritePng(c.source, c.layout)), c.expected), 0);
    }
}

TEST_F(PictureTest, JpegLayoutsDecodeCloseToTheSource)
{
    // Neither 37 nor 21 is a multiple of 8 or 16, so the last blocks of each row and column are
    // only partly covered by the picture and the reader has to crop them.
    const Image colour = test::MakePicture(37, 21, PictureKind::Opaque);
    const Image grey = test::MakePicture(37, 21, PictureKind::Grey);
    // A flat picture: chroma subsampling loses nothing, so 4:2:0 is held to the same bound.
    const Image flat =
        Map(test::MakePicture(37, 21, PictureKind::Opaque), [](std::uint32_t) { return 0xFF3C7AB4u; });
    // JPEG is lossy, so each layout has its own bound on the worst channel. The detailed colour
    // pictures are allowed 6, the flat and the grey ones 3.
    struct Case {
        test::JpegLayout layout;
        const Image& source;
        int tolerance;
    } cases[] = {
        {test::JpegLayout::Color444, colour, 6}, {test::JpegLayout::Progressive, colour, 6},
        {test::JpegLayout::Color420, flat, 3},   {test::JpegLayout::Grey, grey, 3},
        {test::JpegLayout::Cmyk, colour, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        EXPECT_LE(MaxDifference(Decode(test::WriteJpeg(c.source, c.layout, 100)), c.source), c.tolerance);
    }
}

TEST_F(PictureTest, TiffLayoutsDecode)
{
    const Image alpha = test::MakePicture(21, 19, PictureKind::Alpha);
    const Image grey = test::MakePicture(21, 19, PictureKind::Grey);
    // libtiff premultiplies on the way out, which rounds the colours of faint pixels and
    // loses those of fully transparent ones.
    const Image visible = Map(alpha, [](std::uint32_t p) { return (p >> 24) < 64 ? p | 0x40000000u : p; });
    // Setting bit 0x40 lifts every faint alpha to at least 64, as 10 becomes 74. At alpha 64 one
    // step of a premultiplied channel is worth 255 / 64, about 4, once divided back, hence the
    // tolerance of 4. Layouts without alpha skip that rounding and must match exactly.
    struct Case {
        test::TiffLayout layout;
        const Image& source;
        Image expected;
        int tolerance;
    } cases[] = {
        {test::TiffLayout::Rgb, alpha, Map(alpha, Opaque), 0},
        {test::TiffLayout::RgbaUnassociated, visible, visible, 4},
        {test::TiffLayout::RgbaAssociated, visible, visible, 4},
        {test::TiffLayout::Grey, grey, grey, 0},
        {test::TiffLayout::Lzw, alpha, Map(alpha, Opaque), 0},
        {test::TiffLayout::Tiled, visible, visible, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        EXPECT_LE(MaxDifference(Decode(test::WriteTiff(c.source, c.layout)), c.expected), c.tolerance);
    }
}

TEST_F(PictureTest, TgaVariantsDecode)
{
    const Image alpha = test::MakePicture(11, 6, PictureKind::Alpha);
    const Image grey = test::MakePicture(11, 6, PictureKind::Grey);
    const Image few = test::MakePicture(11, 6, PictureKind::FewColors);
    // Turns Quantize5 into the one-argument function that Map expects. The inner lambda captures
    // alphaBit by value because it outlives the call that makes it.
    auto five = [](bool alphaBit) { return [alphaBit](std::uint32_t p) { return Quantize5(p, alphaBit); }; };
    // Types 9, 10 and 11 are the run-length forms of 1, 2 and 3. The last flag decides whether
    // alpha counts: the fifth row has the same 32-bit layout as the first but must come back
    // opaque. The two direction flags change only the stored order, so they leave the expected
    // image alone.
    struct Case {
        test::TgaLayout layout;
        const Image& source;
        Image expected;
    } cases[] = {
        {{2, 32, 0, false, false, true}, alpha, alpha},
        {{2, 32, 0, true, false, true}, alpha, alpha},
        {{2, 32, 0, false, true, true}, alpha, alpha},
        {{2, 32, 0, true, true, true}, alpha, alpha},
        {{2, 32, 0, false, false, false}, alpha, Map(alpha, Opaque)},
        {{2, 24, 0, false, false, false}, alpha, Map(alpha, Opaque)},
        {{2, 16, 0, true, false, true}, alpha, Map(alpha, five(true))},
        {{2, 15, 0, false, false, false}, alpha, Map(alpha, five(false))},
        {{3, 8, 0, false, false, false}, grey, grey},
        {{1, 8, 24, false, false, false}, few, Map(few, Opaque)},
        {{1, 8, 32, true, false, true}, few, few},
        {{1, 16, 16, false, false, true}, few, Map(few, five(true))},
        {{10, 32, 0, false, false, true}, few, few},
        {{10, 24, 0, true, true, false}, alpha, Map(alpha, Opaque)},
        {{10, 16, 0, false, false, true}, few, Map(few, five(true))},
        {{11, 8, 0, false, false, false}, grey, grey},
        {{9, 8, 32, false, false, true}, few, few},
    };
    for (const Case& c : cases) {
        // Several rows share an image type, so the trace spells out the layout to tell them apart
        // when one fails.
        SCOPED_TRACE("type " + std::to_string(c.layout.imageType) + " bits " +
                     std::to_string(c.layout.pixelBits) + " map " + std::to_string(c.layout.mapEntryBits) +
                     (c.layout.topDown ? " top" : "") + (c.layout.rightToLeft ? " rtl" : ""));
        EXPECT_EQ(MaxDifference(Decode(test::WriteTga(c.source, c.layout)), c.expected), 0);
    }
}

TEST_F(PictureTest, BitmapAndIconDecodeThroughQt)
{
    // An opaque picture loses nothing in a bitmap, so this comparison is exact, unlike the one for
    // the icon.
    const Image opaque = test::MakePicture(17, 9, PictureKind::Opaque);
    EXPECT_EQ(MaxDifference(Decode(test::WriteWithQt(opaque, "bmp")), opaque), 0);
    // Qt's icon writer goes through premultiplied pixels, so faint pixels lose colour precision.
    const Image icon = Map(test::MakePicture(32, 32, PictureKind::Alpha),
                           [](std::uint32_t p) { return (p >> 24) < 64 ? p | 0x40000000u : p; });
    EXPECT_LE(MaxDifference(Decode(test::WriteWithQt(icon, "ico")), icon), 4);
}

TEST_F(PictureTest, FormatFollowsContentNotName)
{
    const Image source = test::MakePicture(5, 4, PictureKind::Alpha);
    const std::string path =
        (std::filesystem::temp_directory_path() / "ruru_picture_named_wrong.jpg").string();
    // PNG bytes go under a .jpg name, so a reader that chose its decoder by the extension would
    // fail here.
    ASSERT_TRUE(test::WriteFile(path, test::WritePng(source, test::PngLayout::Rgba8)));
    Image image;
    std::string error;
    EXPECT_TRUE(platform::LoadPicture(path, image, error)) << error;
    EXPECT_EQ(MaxDifference(image, source), 0);
    std::filesystem::remove(path);

    // The file is gone now, but the image still holds the pixels of the load above. Finding it
    // empty afterwards shows that a failed load clears its output.
    EXPECT_FALSE(platform::LoadPicture(path, image, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    EXPECT_TRUE(image.pixels.empty());
}

TEST_F(PictureTest, FilesDecodeLikeMemoryWholeOrCut)
{
    const Image picture = test::MakePicture(40, 30, PictureKind::Alpha);
    const Bytes files[] = {test::WritePng(picture, test::PngLayout::Interlaced),
                           test::WriteJpeg(picture, test::JpegLayout::Progressive, 90),
                           test::WriteTiff(picture, test::TiffLayout::Lzw),
                           test::WriteTga(picture, {10, 32, 0, false, false, true}),
                           test::WriteWithQt(picture, "bmp"),
                           test::WriteWithQt(test::MakePicture(32, 32, PictureKind::Alpha), "ico")};
    const std::string path = (std::filesystem::temp_directory_path() / "ruru_picture_file_test").string();
    for (const Bytes& file : files) {
        // The leading bytes name the format in a failure message, since most of these formats
        // begin with a signature.
        SCOPED_TRACE(std::string(file.begin(), file.begin() + 4));
        // Every file runs twice, whole and cut to its first three quarters; 1000 bytes would
        // become 750.
        for (const Bytes& bytes :
             {file, Bytes(file.begin(), file.begin() + static_cast<long>(file.size() * 3 / 4))}) {
            ASSERT_TRUE(test::WriteFile(path, bytes));
            Image fromFile;
            Image fromMemory;
            // Both messages start with the same text, so a path that fails without setting its
            // message differs from one that does.
            std::string fileError = "unset";
            std::string memoryError = "unset";
            const bool fileOk = platform::LoadPicture(path, fromFile, fileError);
            EXPECT_EQ(fileOk, platform::DecodePicture(bytes, fromMemory, memoryError));
            // Qt shows what there is of a cut-off bitmap; every other reader refuses it.
            const bool cutBitmap = bytes.size() != file.size() && file[0] == 'B';
            // Whole files must load and cut ones must fail, the bitmap excepted. It is recognised
            // by the first letter of its BM signature.
            EXPECT_EQ(fileOk, bytes.size() == file.size() || cutBitmap) << fileError;
            if (fileOk)
                EXPECT_EQ(MaxDifference(fromFile, fromMemory), 0);
            else
                EXPECT_EQ(fileError, memoryError);
        }
    }
    std::filesystem::remove(path);
    Image image;
    std::string error;
    // The path exists but is a directory, which must be reported as such and not as a file that
    // cannot be opened.
    EXPECT_FALSE(platform::LoadPicture(std::filesystem::temp_directory_path().string(), image, error));
    EXPECT_NE(error.find("not a file"), std::string::npos) << error;
}

// --- damaged and hostile files ---

void Put32Be(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    // The most significant byte goes first: 16000, or 0x3E80, is stored as 00 00 3E 80. The caller
    // must leave four bytes from the given offset, as nothing here checks the range.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

// A PNG whose IHDR claims another size, with the chunk's CRC made right again so that
// only the size check can stop it.
Bytes PngWithSize(std::uint32_t width, std::uint32_t height)
{
    Bytes bytes = test::WritePng(test::MakePicture(4, 4, PictureKind::Alpha), test::PngLayout::Rgba8);
    // The 8-byte signature, the chunk length and the chunk type come first, so the IHDR data
    // starts at 16 with the width, followed by the height at 20.
    Put32Be(bytes, 16, width);
    Put32Be(bytes, 20, height);
    // A chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes from offset 12.
    // It is stored right after them, at 29.
    const uLong crc = crc32(0, bytes.data() + 12, 17);
    Put32Be(bytes, 29, static_cast<std::uint32_t>(crc));
    return bytes;
}

// A JPEG whose frame header claims another size.
Bytes JpegWithSize(unsigned width, unsigned height)
{
    Bytes bytes =
        test::WriteJpeg(test::MakePicture(16, 16, PictureKind::Opaque), test::JpegLayout::Color420, 80);
    // Looks for the first baseline frame header, FF C0, starting after the two-byte start marker.
    // Two length bytes and one precision byte follow the marker, so the height is at i + 5 and the
    // width at i + 7, high byte first. The loop bound keeps these writes inside the file.
    for (std::size_t i = 2; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = static_cast<std::uint8_t>(height >> 8);
            bytes[i + 6] = static_cast<std::uint8_t>(height);
            bytes[i + 7] = static_cast<std::uint8_t>(width >> 8);
            bytes[i + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    }
    return bytes;
}

// Makes a TGA whose header claims another size while the data stays that of a 4 by 4 picture.
// Width and height sit at bytes 12 to 15, low byte first.
Bytes TgaWithSize(unsigned width, unsigned height, int imageType)
{
    Bytes bytes =
        test::WriteTga(test::MakePicture(4, 4, PictureKind::Alpha), {imageType, 32, 0, false, false, true});
    bytes[12] = static_cast<std::uint8_t>(width);
    bytes[13] = static_cast<std::uint8_t>(width >> 8);
    bytes[14] = static_cast<std::uint8_t>(height);
    bytes[15] = static_cast<std::uint8_t>(height >> 8);
    return bytes;
}

// A PNG with a chunk after IHDR that claims nearly 2 GB of data and has a few bytes.
Bytes PngWithHugeChunk()
{
    Bytes bytes = test::WritePng(test::MakePicture(4, 4, PictureKind::Alpha), test::PngLayout::Rgba8);
    // The first four bytes are the length, 0x73737373 or 1,937,007,475, then come the type and
    // only three bytes of data.
    const Bytes chunk{0x73, 0x73, 0x73, 0x73, 's', 'P', 'L', 'T', 0, 0, 0};
    // Offset 33 is the end of IHDR: 8 bytes of signature plus 4 + 4 + 13 + 4 for the chunk. The
    // chunks that follow now fall within the data this one claims.
    bytes.insert(bytes.begin() + 33, chunk.begin(), chunk.end());
    return bytes;
}

Bytes Cut(Bytes bytes, std::size_t keep)
{
    // The smaller of the two sizes is used because resize would pad a shorter file with zeros.
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

Bytes Half(const Bytes& bytes)
{
    return Cut(bytes, bytes.size() / 2);
}

TEST_F(PictureTest, DamagedFilesFailCleanly)
{
    const Image picture = test::MakePicture(40, 30, PictureKind::Alpha);
    const Image few = test::MakePicture(40, 30, PictureKind::FewColors);
    const Bytes tiff = test::WriteTiff(picture, test::TiffLayout::RgbaUnassociated);
    // A copy is patched because the intact bytes are still needed for the cut-off TIFF cases.
    Bytes tiffHuge = tiff;
    // The writer puts the first IFD at the end; patch the width entry (tag 256) wherever it is.
    for (std::size_t i = 8; i + 12 <= tiffHuge.size(); i += 2) {
        // Matches tag 256 and type 3, a 16-bit value, both low byte first. A directory entry has
        // two bytes of tag, two of type and four of count, so the value is at i + 8; FF FF makes
        // the width 65535. Stepping by two is enough because directories start on even offsets.
        if (tiffHuge[i] == 0 && tiffHuge[i + 1] == 1 && tiffHuge[i + 2] == 3 && tiffHuge[i + 3] == 0) {
            tiffHuge[i + 8] = 0xFF;
            tiffHuge[i + 9] = 0xFF;
            break;
        }
    }
    // The indices are stored raw, one byte each, so the last byte of the file is the index of a
    // pixel. The header and the map stay valid, which leaves the index as the only thing wrong.
    Bytes badIndex = test::WriteTga(few, {1, 8, 24, false, false, false});
    badIndex.back() = 200; // the map holds 16 entries
    Bytes tgaBadDescriptor = test::WriteTga(picture, {2, 32, 0, false, false, true});
    // The OR sets only the top two bits of the descriptor and keeps the alpha depth and the
    // direction bits as written.
    tgaBadDescriptor[17] |= 0xC0;
    // TGA has no signature at its start, so other data can reach its reader. The text case has 22
    // bytes, more than the 18-byte header, and its image type would read as the letter l, 108. The
    // cut map ends after three of its four-byte entries: 18 + 12 = 30.
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"one byte", {0x89}},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd',
                       ' ', 't', 'h', 'i', 's', ' ', 'i', 's', ' ', 'n', 'o'}},
        {"png signature only", Cut(test::WritePng(picture, test::PngLayout::Rgba8), 8)},
        {"png truncated", Half(test::WritePng(picture, test::PngLayout::Rgba8))},
        {"png interlaced truncated", Half(test::WritePng(picture, test::PngLayout::Interlaced))},
        {"png zero width", PngWithSize(0, 4)},
        {"png huge", PngWithSize(0x7FFFFFFF, 0x7FFFFFFF)},
        {"png within the cap but far beyond its data", PngWithSize(16000, 16000)},
        {"png chunk claiming 2 GB", PngWithHugeChunk()},
        {"jpeg header only", Cut(test::WriteJpeg(picture, test::JpegLayout::Color420, 90), 3)},
        {"jpeg truncated", Half(test::WriteJpeg(picture, test::JpegLayout::Color420, 90))},
        {"jpeg progressive truncated", Half(test::WriteJpeg(picture, test::JpegLayout::Progressive, 90))},
        {"jpeg huge", JpegWithSize(65500, 65500)},
        {"jpeg zero height", JpegWithSize(16, 0)},
        {"tiff magic only", Cut(tiff, 4)},
        {"tiff truncated", Half(tiff)},
        {"tiff huge", tiffHuge},
        {"bmp magic only", Bytes{'B', 'M'}},
        {"bmp truncated", Cut(test::WriteWithQt(picture, "bmp"), 40)},
        {"ico truncated", Cut(test::WriteWithQt(picture, "ico"), 30)},
        {"tga truncated", Cut(test::WriteTga(picture, {2, 32, 0, false, false, true}), 200)},
        {"tga rle truncated", Half(test::WriteTga(picture, {10, 24, 0, false, false, false}))},
        {"tga map truncated", Cut(test::WriteTga(few, {1, 8, 32, false, false, false}), 30)},
        {"tga index outside the map", badIndex},
        {"tga huge raw", TgaWithSize(65535, 65535, 2)},
        {"tga huge rle", TgaWithSize(65535, 65535, 10)},
        {"tga zero width", TgaWithSize(0, 4, 2)},
        {"tga reserved descriptor bits", tgaBadDescriptor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        image.width = 1; // stale content must not survive a failure
        image.pixels = {1};
        std::string error;
        // Every case must meet the same contract: a false result, a reason in words, and an image
        // with no width or pixels left, whether the damage shows in the header or halfway through
        // the data.
        EXPECT_FALSE(platform::DecodePicture(c.bytes, image, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(image.width, 0);
        EXPECT_TRUE(image.pixels.empty());
    }
}

TEST_F(PictureTest, LimitRefusesLargePicturesBeforeDecoding)
{
    const Image picture = test::MakePicture(64, 64, PictureKind::Opaque);
    // The limit counts pixels: 64 * 64 - 1 is 4095, one fewer than the picture has.
    const platform::PictureLimits small{64 * 64 - 1};
    for (const Bytes& bytes :
         {test::WritePng(picture, test::PngLayout::Rgb8),
          test::WriteJpeg(picture, test::JpegLayout::Color420, 80),
          test::WriteTiff(picture, test::TiffLayout::Rgb), test::WriteWithQt(picture, "bmp"),
          test::WriteTga(picture, {2, 24, 0, false, false, false})}) {
        Image image;
        std::string error;
        EXPECT_FALSE(platform::DecodePicture(bytes, image, error, small));
        // The wording shows that the limit caused the refusal and not some other decoding error.
        EXPECT_NE(error.find("too large"), std::string::npos) << error;
        // With 4096 allowed the same bytes decode, so the limit is inclusive. The image and the
        // message are reused from the failed call, which must not hinder the next one.
        EXPECT_TRUE(platform::DecodePicture(bytes, image, error, platform::PictureLimits{64 * 64})) << error;
    }
}

} // namespace
} // namespace ruru
