// One pass over a large document; the figure should scale with the task count only.
#include "model/completion.h"
#include "task_texts.h"

#include <benchmark/benchmark.h>

namespace ruru::bench {
namespace {

void CompletionBench(benchmark::State& state)
{
    const RuruDocument doc =
        MakeDocument(MakeTexts(TextKind::Mixed, static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        CompletionReport report = CalculateProjectCompletion(doc);
        benchmark::DoNotOptimize(report.text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(CompletionBench)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ruru::bench
