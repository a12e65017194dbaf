// Sniffs the format from the first bytes and hands the source to one decoder. Files are
// decoded as they are read, not loaded whole first, where the decoder can stream. TGA has
// no signature, so it comes last and relies on its decoder's strict header check.
#include "platform/media/picture.h"

#include "platform/media/picture_decoders.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/mman.h>
#include <sys/stat.h>
#include <vector>

namespace ruru::platform {
namespace {

// The length is tested first, so a head shorter than the magic is a plain mismatch and nothing is
// read past its end: a 3-byte file cannot match the 8-byte PNG magic.
template <std::size_t N>
bool StartsWith(std::span<const std::uint8_t> head, const std::array<std::uint8_t, N>& magic)
{
    return head.size() >= N && std::equal(magic.begin(), magic.end(), head.begin());
}

constexpr std::array<std::uint8_t, 8> kPngMagic{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::array<std::uint8_t, 3> kJpegMagic{0xFF, 0xD8, 0xFF};
// The letters give the byte order (II little-endian, MM big-endian) and the number the variant: 42
// for classic TIFF, 43 for BigTIFF. All four go to the same decoder.
constexpr std::array<std::uint8_t, 4> kTiffLittle{'I', 'I', 42, 0};
constexpr std::array<std::uint8_t, 4> kTiffBig{'M', 'M', 0, 42};
constexpr std::array<std::uint8_t, 4> kBigTiffLittle{'I', 'I', 43, 0};
constexpr std::array<std::uint8_t, 4> kBigTiffBig{'M', 'M', 0, 43};
constexpr std::array<std::uint8_t, 2> kBmpMagic{'B', 'M'};
constexpr std::array<std::uint8_t, 4> kIcoMagic{0, 0, 1, 0};

using WholeDecoder = bool (*)(std::span<const std::uint8_t>, const PictureLimits&, Image&, std::string&);

// `bytes` views either the source's own memory or the local `storage`, so it is good only until
// this returns. When the read fails, the decoder is skipped and the error from WholeSource stands.
bool DecodeWhole(detail::PictureSource& source, WholeDecoder decoder, const PictureLimits& limits, Image& out,
                 std::string& error)
{
    std::vector<std::uint8_t> storage;
    std::span<const std::uint8_t> bytes;
    return detail::WholeSource(source, storage, bytes, error) && decoder(bytes, limits, out, error);
}

// Binds the format name so that DecodeWithQt fits the WholeDecoder signature; DecodeIco does the
// same.
bool DecodeBmp(std::span<const std::uint8_t> bytes, const PictureLimits& limits, Image& out,
               std::string& error)
{
    return detail::DecodeWithQt(bytes, "bmp", limits, out, error);
}

bool DecodeIco(std::span<const std::uint8_t> bytes, const PictureLimits& limits, Image& out,
               std::string& error)
{
    return detail::DecodeWithQt(bytes, "ico", limits, out, error);
}

bool Dispatch(detail::PictureSource& source, const PictureLimits& limits, Image& out, std::string& error)
{
    if (source.size == 0) {
        error = "the file is empty";
        return false;
    }
    std::array<std::uint8_t, 8> buffer{};
    const std::size_t got = detail::ReadSource(source, buffer.data(), buffer.size());
    // The decoders expect the signature bytes too, so the source goes back to its start before any
    // of them runs.
    if (!detail::SeekSource(source, 0)) {
        error = "cannot read the file";
        return false;
    }
    // Only the bytes really read count: the rest of `buffer` is zero filling, which must not take
    // part in a match.
    const std::span<const std::uint8_t> head(buffer.data(), got);
    if (StartsWith(head, kPngMagic))
        return detail::DecodePng(source, limits, out, error);
    if (StartsWith(head, kJpegMagic))
        return detail::DecodeJpeg(source, limits, out, error);
    if (StartsWith(head, kTiffLittle) || StartsWith(head, kTiffBig) || StartsWith(head, kBigTiffLittle) ||
        StartsWith(head, kBigTiffBig))
        return detail::DecodeTiff(source, limits, out, error);
    if (StartsWith(head, kBmpMagic))
        return DecodeWhole(source, DecodeBmp, limits, out, error);
    // All four bytes must match: a file starting 0 0 2 0 falls through to the TGA decoder.
    if (StartsWith(head, kIcoMagic))
        return DecodeWhole(source, DecodeIco, limits, out, error);
    return DecodeWhole(source, detail::DecodeTga, limits, out, error);
}

bool DecodeFrom(detail::PictureSource& source, Image& out, std::string& error, const PictureLimits& limits)
{
    out = Image{};
    if (Dispatch(source, limits, out, error))
        return true;
    // A decoder may fail after it has sized or partly filled `out`, so whatever it left is
    // dropped.
    out = Image{};
    return false;
}

// A large picture's buffer is touched page by page as it is filled; on huge pages that is
// a few hundred page faults instead of tens of thousands (a 12-megapixel photo: 48 MB).
// Only a hint: where the kernel has none to give, ordinary pages are used.
void AskForHugePages(void* start, std::size_t bytes)
{
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    // Below 8 MiB the hint is skipped; at four bytes a pixel that is any picture under 2,097,152
    // pixels.
    if (bytes < 4 * kHuge)
        return;
    // The start is rounded up and the end down, so only whole 2 MiB blocks inside the buffer are
    // advised. A 10 MiB buffer starting at 3 MiB gives 4 to 12 MiB.
    const auto begin = (reinterpret_cast<std::uintptr_t>(start) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(start) + bytes) & ~(kHuge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin,
                MADV_HUGEPAGE); // NOLINT(performance-no-int-to-ptr)
}

// unique_ptr calls its deleter only for a non-null pointer, so a failed fopen does not reach
// fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

namespace detail {

// Borrows the bytes without copying them; they must outlive the source.
PictureSource MemorySource(std::span<const std::uint8_t> bytes)
{
    return PictureSource{bytes, nullptr, bytes.size(), 0};
}

std::size_t ReadSource(PictureSource& source, void* target, std::size_t count)
{
    if (source.position >= source.size)
        return 0;
    // The minimum is taken in 64 bits and cannot exceed `count`, so the cast loses nothing. With
    // size 10, position 8 and count 8, it takes 2.
    const auto taken =
        static_cast<std::size_t>(std::min<std::uint64_t>(count, source.size - source.position));
    std::size_t got = taken;
    if (source.file != nullptr) {
        got = std::fread(target, 1, taken, source.file);
    } else {
        std::memcpy(target, source.memory.data() + source.position, taken);
    }
    // Advances by what arrived, not by what was asked, so `position` stays in step with the file
    // after a short read.
    source.position += got;
    return got;
}

bool SeekSource(PictureSource& source, std::uint64_t position)
{
    // Seeking exactly to the end is allowed; the next read then returns 0.
    if (position > source.size)
        return false;
    if (source.file != nullptr && fseeko(source.file, static_cast<off_t>(position), SEEK_SET) != 0)
        return false;
    // Set only once fseeko has succeeded, so a failed seek leaves the old position.
    source.position = position;
    return true;
}

bool WholeSource(PictureSource& source, std::vector<std::uint8_t>& storage,
                 std::span<const std::uint8_t>& bytes, std::string& error)
{
    if (source.file == nullptr) {
        bytes = source.memory;
        return true;
    }
    storage.resize(static_cast<std::size_t>(source.size));
    // Starts from 0 wherever the source stood. A short read is a failure, as when the file shrank
    // after its size was taken.
    if (!SeekSource(source, 0) || ReadSource(source, storage.data(), storage.size()) != storage.size()) {
        error = "cannot read the file";
        return false;
    }
    bytes = storage;
    return true;
}

// With the default limit of 2^28, 16384 x 16384 just passes and 16384 x 16385 is refused. Each
// side being at most 2^28, the product stays within 2^56.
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
    const auto count = static_cast<std::size_t>(width * height);
    // The order matters: reserve provides the block, the hint is given while its pages are still
    // untouched, and resize then fills them.
    out.pixels.reserve(count);
    AskForHugePages(out.pixels.data(), count * sizeof(std::uint32_t));
    out.pixels.resize(count); // within the reserved block: no new allocation
    return true;
}

} // namespace detail

bool DecodePicture(std::span<const std::uint8_t> data, Image& out, std::string& error,
                   const PictureLimits& limits)
{
    detail::PictureSource source = detail::MemorySource(data);
    return DecodeFrom(source, out, error, limits);
}

bool LoadPicture(const std::string& path, Image& out, std::string& error, const PictureLimits& limits)
{
    // Cleared here as well because the failures below return before DecodeFrom is reached.
    out = Image{};
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    struct stat info {};
    // Asks the open handle rather than the path, so the type and size belong to the very file that
    // will be read.
    if (file == nullptr || fstat(fileno(file.get()), &info) != 0) {
        error = "cannot open " + path;
        return false;
    }
    // A directory can be opened for reading on Linux, and st_size gives a usable byte count only
    // for a regular file.
    if (!S_ISREG(info.st_mode)) {
        error = path + " is not a file";
        return false;
    }
    // The source only borrows the handle; `file` closes it on return, after decoding is done.
    detail::PictureSource source{{}, file.get(), static_cast<std::uint64_t>(info.st_size), 0};
    return DecodeFrom(source, out, error, limits);
}

} // namespace ruru::platform
