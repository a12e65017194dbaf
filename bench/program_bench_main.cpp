// The entry of the benchmarks that run the whole program: the heap is set up as the program's
// own entry sets it, so threads that pack rows allocate as they do there.
#include "storage/large_pages.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    ruru::SetUpHeapForLargeLists();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
