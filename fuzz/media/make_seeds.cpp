// Writes the seed corpora of the media fuzz targets (run once; the output is committed):
//   make_media_seeds <fuzz/media/corpus>
#include "tests/media/fixture_writers.h"

#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

using ruru::test::Bytes;
using ruru::test::PictureKind;

// Makes the target's folder on demand, so the corpus root need not exist beforehand. A failed
// write comes back as false, while a folder that cannot be created throws and ends the run.
bool Put(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes)
{
    std::filesystem::create_directories(folder);
    return ruru::test::WriteFile((folder / name).string(), bytes);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    // Built after the argument check, so a wrong call prints its usage without starting Qt.
    QGuiApplication application(argc, argv);
    namespace t = ruru::test;
    const std::filesystem::path root = argv[1];
    const auto alpha = t::MakePicture(7, 5, PictureKind::Alpha);
    const auto few = t::MakePicture(7, 5, PictureKind::FewColors);
    const auto grey = t::MakePicture(7, 5, PictureKind::Grey);
    // With 4:2:0 sampling a JPEG coding unit covers 16 by 16 pixels, so this picture fills exactly
    // one. The 7 by 5 pictures do not fill even an 8 by 8 block, which gives the decoders padded
    // edges.
    const auto block = t::MakePicture(16, 16, PictureKind::Opaque);
    // Gathered with &=, which still evaluates its right side when ok is already false, so one
    // failed write does not keep the later seeds from being written.
    bool ok = true;
    ok &= Put(root / "media_png", "rgba8.png", t::WritePng(alpha, t::PngLayout::Rgba8));
    ok &= Put(root / "media_png", "palette_trns.png", t::WritePng(few, t::PngLayout::PaletteTrns));
    ok &= Put(root / "media_png", "grey2.png", t::WritePng(grey, t::PngLayout::Grey2));
    ok &= Put(root / "media_png", "rgba16.png", t::WritePng(alpha, t::PngLayout::Rgba16));
    ok &= Put(root / "media_png", "interlaced.png", t::WritePng(alpha, t::PngLayout::Interlaced));
    ok &= Put(root / "media_jpeg", "color420.jpg", t::WriteJpeg(block, t::JpegLayout::Color420, 75));
    ok &= Put(root / "media_jpeg", "grey.jpg", t::WriteJpeg(grey, t::JpegLayout::Grey, 75));
    ok &= Put(root / "media_jpeg", "progressive.jpg", t::WriteJpeg(block, t::JpegLayout::Progressive, 75));
    ok &= Put(root / "media_jpeg", "cmyk.jpg", t::WriteJpeg(alpha, t::JpegLayout::Cmyk, 75));
    ok &= Put(root / "media_tiff", "rgb.tif", t::WriteTiff(alpha, t::TiffLayout::Rgb));
    ok &= Put(root / "media_tiff", "rgba.tif", t::WriteTiff(alpha, t::TiffLayout::RgbaAssociated));
    ok &= Put(root / "media_tiff", "grey.tif", t::WriteTiff(grey, t::TiffLayout::Grey));
    ok &= Put(root / "media_tiff", "lzw.tif", t::WriteTiff(alpha, t::TiffLayout::Lzw));
    ok &= Put(root / "media_tiff", "tiled.tif", t::WriteTiff(alpha, t::TiffLayout::Tiled));
    // The first number is the TGA image type: 2 true colour, 3 grey, 1 colour-mapped, with 10 and
    // 9 the run-length forms of 2 and 1. The second is the bits per pixel and the third the bits
    // per map entry, 0 where there is no map.
    ok &= Put(root / "media_tga", "true32.tga", t::WriteTga(alpha, {2, 32, 0, false, false, true}));
    ok &= Put(root / "media_tga", "true16_top.tga", t::WriteTga(alpha, {2, 16, 0, true, false, true}));
    ok &= Put(root / "media_tga", "grey.tga", t::WriteTga(grey, {3, 8, 0, false, false, false}));
    ok &= Put(root / "media_tga", "mapped.tga", t::WriteTga(few, {1, 8, 24, false, false, false}));
    ok &= Put(root / "media_tga", "rle24_rtl.tga", t::WriteTga(few, {10, 24, 0, false, true, false}));
    ok &= Put(root / "media_tga", "rle_mapped.tga", t::WriteTga(few, {9, 8, 32, true, false, true}));
    // The Qt target reads the first byte as the format switch: even bmp, odd ico.
    Bytes bmp{0};
    const Bytes bmpFile = t::WriteWithQt(alpha, "bmp");
    bmp.insert(bmp.end(), bmpFile.begin(), bmpFile.end());
    Bytes ico{1};
    const Bytes icoFile = t::WriteWithQt(t::MakePicture(16, 16, PictureKind::Alpha), "ico");
    ico.insert(ico.end(), icoFile.begin(), icoFile.end());
    // Because of the switch byte in front, neither file opens as an ordinary picture despite its
    // extension.
    ok &= Put(root / "media_qt_image", "alpha.bmp", bmp);
    ok &= Put(root / "media_qt_image", "alpha.ico", ico);
    std::vector<std::int16_t> stereo;
    for (int i = 0; i < 200; ++i) {
        // Samples are interleaved, one per channel in turn. The last pair is 19900 and -19900,
        // inside the 16-bit range.
        stereo.push_back(static_cast<std::int16_t>(i * 100));
        stereo.push_back(static_cast<std::int16_t>(-i * 100));
    }
    std::vector<std::uint8_t> mono8;
    // Stops at 199, so each value fits a byte. Eight-bit WAV is unsigned with silence at 128, so
    // the ramp crosses the middle.
    for (int i = 0; i < 200; ++i)
        mono8.push_back(static_cast<std::uint8_t>(i));
    ok &= Put(root / "media_wav", "s16_stereo.wav", t::WriteWav(stereo, 2, 44100));
    ok &= Put(root / "media_wav", "u8_mono_11k.wav", t::WriteWav8(mono8, 1, 11025));
    std::vector<float> wave;
    // A sine at 0.4 of full scale, a quarter of a second at 8000 Hz; 0.3 radians a sample makes
    // about 382 Hz.
    for (int i = 0; i < 2000; ++i)
        wave.push_back(0.4f * static_cast<float>(std::sin(i * 0.3)));
    ok &= Put(root / "media_ogg", "mono_8k.ogg", t::WriteOgg(wave, 1, 8000));
    return ok ? 0 : 1;
}
