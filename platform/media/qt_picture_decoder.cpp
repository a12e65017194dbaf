// Windows bitmaps and icons through Qt's own readers, which already know every BMP header
// version and icon layout. The size is checked before Qt allocates; of the pictures in an
// icon file the largest is taken. A cut-off bitmap shows what is there (as Qt reads it),
// the rest transparent.
#include "platform/media/picture_decoders.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstring>

namespace ruru::platform::detail {

bool DecodeWithQt(std::span<const std::uint8_t> data, const char* format, const PictureLimits& limits,
                  Image& out, std::string& error)
{
    const std::string name = format == std::string("ico") ? "icon" : "bitmap";
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                                     static_cast<qsizetype>(data.size()));
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly)) {
        error = name + ": cannot read";
        return false;
    }
    QImageReader reader(&buffer, format);
    reader.setAutoTransform(false);
    int best = 0;
    std::int64_t bestArea = -1;
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count; ++i) {
        if (count > 1 && !reader.jumpToImage(i))
            break;
        const QSize size = reader.size();
        const std::int64_t area = std::int64_t{size.width()} * size.height();
        if (size.isValid() && area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    if (count > 1)
        reader.jumpToImage(best);
    const QSize size = reader.size();
    if (!size.isValid()) {
        error = name + ": damaged header";
        return false;
    }
    if (!CheckSize(size.width(), size.height(), limits, error))
        return false;
    // Qt's bitmap reader stops at a cut-off file and leaves the rest of the picture as it
    // found it. Handing it a cleared picture of the size and format it will produce (which it
    // then fills in place) makes the missing part transparent black instead of stale memory.
    QImage image;
    if (reader.imageFormat() != QImage::Format_Invalid) {
        image = QImage(size, reader.imageFormat());
        image.fill(0);
    }
    if (!reader.read(&image) || image.isNull()) {
        error = name + ": " + reader.errorString().toStdString();
        return false;
    }
    image.convertTo(QImage::Format_ARGB32);
    if (!AllocatePixels(image.width(), image.height(), limits, out, error))
        return false;
    const auto rowBytes = static_cast<std::size_t>(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(out.pixels.data() + static_cast<std::size_t>(y) * image.width(), image.constScanLine(y),
                    rowBytes);
    }
    return true;
}

} // namespace ruru::platform::detail
