// JPEG through libjpeg-turbo, decoding each scanline straight into the picture's row.
// libjpeg reports errors by longjmp: the setjmp sits in a function with only trivial locals,
// and a file that ends early (which libjpeg would pad with grey) counts as an error.
#include "platform/media/picture_decoders.h"

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jerror.h>
#include <jpeglib.h>

namespace ruru::platform::detail {
namespace {

// A progressive file can hold thousands of tiny scans that each cost a pass over the
// whole picture; real files use about a dozen.
constexpr int kMaxScans = 300;

struct JpegErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf jump{};
    char message[JMSG_LENGTH_MAX] = {};
};

JpegErrors& ErrorsOf(j_common_ptr info)
{
    // manager is the first member, so the libjpeg pointer is the pointer to the whole.
    return *reinterpret_cast<JpegErrors*>(info->err);
}

[[noreturn]] void JpegFail(j_common_ptr info)
{
    JpegErrors& errors = ErrorsOf(info);
    errors.manager.format_message(info, errors.message);
    std::longjmp(errors.jump, 1);
}

void JpegMessage(j_common_ptr info, int level)
{
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        JpegFail(info);
}

void JpegProgress(j_common_ptr info)
{
    if (info->is_decompressor == 0)
        return;
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxScans) {
        JpegErrors& errors = ErrorsOf(info);
        std::snprintf(errors.message, sizeof errors.message, "more than %d scans", kMaxScans);
        std::longjmp(errors.jump, 1);
    }
}

struct JpegReader {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    jpeg_progress_mgr progress{};
    bool created = false;
    JpegReader() = default;
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;
    ~JpegReader()
    {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

// CMYK from Adobe files is stored inverted; the pixel row holds C, M, Y, K bytes on entry.
void CmykRowToArgb(std::uint32_t* row, JDIMENSION width)
{
    auto* bytes = reinterpret_cast<const std::uint8_t*>(row);
    for (JDIMENSION x = 0; x < width; ++x) {
        const std::size_t at = std::size_t{4} * x;
        const std::uint32_t c = bytes[at], m = bytes[at + 1], y = bytes[at + 2], k = bytes[at + 3];
        row[x] = Argb(0xFF, c * k / 255, m * k / 255, y * k / 255);
    }
}

enum class Stage { Failed, HeaderRead, Done };

Stage ReadHeader(JpegReader& reader, PictureSource& source)
{
    if (setjmp(reader.errors.jump))
        return Stage::Failed;
    jpeg_create_decompress(&reader.info);
    reader.created = true;
    reader.info.progress = &reader.progress;
    if (source.file != nullptr) {
        jpeg_stdio_src(&reader.info, source.file);
    } else {
        jpeg_mem_src(&reader.info, source.memory.data(), static_cast<unsigned long>(source.memory.size()));
    }
    jpeg_read_header(&reader.info, TRUE);
    return Stage::HeaderRead;
}

Stage ReadPixels(JpegReader& reader, Image& out, bool cmyk)
{
    if (setjmp(reader.errors.jump))
        return Stage::Failed;
    if (cmyk) {
        reader.info.out_color_space = JCS_CMYK;
    } else {
        reader.info.out_color_space =
            std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;
    }
    jpeg_start_decompress(&reader.info);
    if (reader.info.output_width != static_cast<JDIMENSION>(out.width) ||
        reader.info.output_height != static_cast<JDIMENSION>(out.height) ||
        reader.info.output_components != 4) {
        std::snprintf(reader.errors.message, sizeof reader.errors.message, "unexpected output layout");
        return Stage::Failed;
    }
    // Several rows per call: libjpeg-turbo then upsamples a whole row group straight into
    // the picture instead of going through its own row buffer.
    constexpr JDIMENSION kBatch = 16;
    JSAMPROW rows[kBatch];
    while (reader.info.output_scanline < reader.info.output_height) {
        const JDIMENSION first = reader.info.output_scanline;
        const JDIMENSION count = std::min(kBatch, reader.info.output_height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = reinterpret_cast<JSAMPROW>(out.pixels.data() + std::size_t{first + i} * out.width);
        const JDIMENSION got = jpeg_read_scanlines(&reader.info, rows, count);
        if (cmyk) {
            for (JDIMENSION i = 0; i < got; ++i)
                CmykRowToArgb(reinterpret_cast<std::uint32_t*>(rows[i]), reader.info.output_width);
        }
    }
    jpeg_finish_decompress(&reader.info);
    return Stage::Done;
}

} // namespace

bool DecodeJpeg(PictureSource& source, const PictureLimits& limits, Image& out, std::string& error)
{
    JpegReader reader;
    reader.info.err = jpeg_std_error(&reader.errors.manager);
    reader.errors.manager.error_exit = JpegFail;
    reader.errors.manager.emit_message = JpegMessage;
    reader.progress.progress_monitor = JpegProgress;
    if (ReadHeader(reader, source) == Stage::Failed) {
        error = std::string("JPEG: ") + reader.errors.message;
        return false;
    }
    if (!AllocatePixels(reader.info.image_width, reader.info.image_height, limits, out, error))
        return false;
    // Working memory beyond this (whole-picture coefficient buffers of a progressive file)
    // makes libjpeg fail instead of growing.
    reader.info.mem->max_memory_to_use = static_cast<long>(std::min<std::int64_t>(
        limits.maxPixels * 8,
        std::int64_t{reader.info.image_width} * reader.info.image_height * 16 + (1 << 24)));
    const bool cmyk = reader.info.jpeg_color_space == JCS_CMYK || reader.info.jpeg_color_space == JCS_YCCK;
    if (ReadPixels(reader, out, cmyk) == Stage::Failed) {
        error = std::string("JPEG: ") + reader.errors.message;
        return false;
    }
    return true;
}

} // namespace ruru::platform::detail
