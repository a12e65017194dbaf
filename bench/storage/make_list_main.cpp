// Writes a synthetic to-do list of any size, so scripts outside the benchmarks (the window and
// terminal comparisons in tools/) measure the very lists the benchmarks load.
#include "bench/storage/synthetic_list.h"

#include <charconv>
#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    std::size_t count = 0;
    const std::string_view number = argc == 3 ? argv[1] : "";
    const auto parsed = std::from_chars(number.data(), number.data() + number.size(), count);
    if (argc != 3 || parsed.ec != std::errc() || parsed.ptr != number.data() + number.size()) {
        std::fprintf(stderr, "usage: ruru_make_list TASKS FILE\n");
        return 2;
    }
    if (!ruru::bench::WriteSyntheticListFile(argv[2], count)) {
        std::fprintf(stderr, "ruru_make_list: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
