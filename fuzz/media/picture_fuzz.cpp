// One picture decoder per fuzz target, chosen at compile time by RURU_FUZZ_FORMAT, with a
// small pixel limit so that the fuzzer explores parsing instead of allocating.
#include "platform/media/picture_decoders.h"

#include <cstddef>
#include <cstdint>

namespace {

bool Decode(std::span<const std::uint8_t> data, ruru::platform::Image& image, std::string& error)
{
    namespace d = ruru::platform::detail;
    const ruru::platform::PictureLimits limits{std::int64_t{1} << 20};
    [[maybe_unused]] d::PictureSource source = d::MemorySource(data);
#if RURU_FUZZ_FORMAT == 1
    return d::DecodePng(source, limits, image, error);
#elif RURU_FUZZ_FORMAT == 2
    return d::DecodeJpeg(source, limits, image, error);
#elif RURU_FUZZ_FORMAT == 3
    return d::DecodeTiff(source, limits, image, error);
#elif RURU_FUZZ_FORMAT == 4
    return d::DecodeTga(data, limits, image, error);
#else
    // The first byte picks the reader, so one target covers both Qt formats.
    if (data.empty()) {
        error = "empty";
        return false;
    }
    return d::DecodeWithQt(data.subspan(1), data[0] % 2 == 0 ? "bmp" : "ico", limits, image, error);
#endif
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ruru::platform::Image image;
    std::string error;
    if (Decode({data, size}, image, error)) {
        // A decoded picture holds exactly its pixels.
        if (image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap(); // every failure says why
    }
    return 0;
}
