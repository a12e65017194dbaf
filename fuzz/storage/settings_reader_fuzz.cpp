// Any settings file must read without fault, and whatever it sets must survive a write and a
// second read.
#include "storage/settings_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    ruru::Settings settings;
    ruru::LineReader reader = ruru::MakeMemoryLineReader(input, 5);
    if (!ruru::ParseSettings(reader, settings))
        std::abort();
    const std::string written = ruru::FormatSettings(settings);
    ruru::Settings again;
    ruru::LineReader rereader = ruru::MakeMemoryLineReader(written);
    if (!ruru::ParseSettings(rereader, again) || !(again == settings))
        std::abort();
    return 0;
}
