// WAV and Ogg Vorbis decoding (with conversion to the usual device format) from a buffer,
// limited to a few megabytes of output so the fuzzer explores parsing, not allocation.
#include "platform/media/sound_decode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    ruru::platform::SoundFormat target;
    target.maxBytes = std::size_t{1} << 24;
    std::vector<std::uint8_t> samples;
    std::string error;
    const bool ok = ruru::platform::DecodeSound({data, size}, target, samples, error);
    if (ok ? (samples.empty() || samples.size() % 4 != 0 || samples.size() > target.maxBytes)
           : (error.empty() || !samples.empty()))
        __builtin_trap();
    return 0;
}
