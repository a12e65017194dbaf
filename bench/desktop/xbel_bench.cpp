// Reading a recently-used list whose one bookmark has N attributes: the figure must grow with
// N, not N squared (the fitted complexity says which), as another program may write such a list
// and the program reads it at start-up.
#include "desktop/recent_files.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <string>

namespace ruru {
namespace {

void BM_BookmarkAttributes(benchmark::State& state)
{
    std::string text = "<xbel version=\"1.0\">\n  <bookmark href=\"file:///l/many.vlr\"";
    for (std::int64_t n = 0; n < state.range(0); ++n)
        text += " a" + std::to_string(n) + "=\"\"";
    text += "/>\n</xbel>\n";
    for (auto _ : state)
        benchmark::DoNotOptimize(RecentListsInXbel(text, "application/x-velorin-ruru", 10));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BookmarkAttributes)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

} // namespace
} // namespace ruru
