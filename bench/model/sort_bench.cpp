// Each SortTasks figure has a std::sort figure beside it, on the same texts folded once,
// measured in the same run: the target is a ratio, not an absolute time.
#include "model/document_edits.h"
#include "model/sort_range.h"
#include "model/text_rules.h"
#include "task_texts.h"

#include <algorithm>
#include <benchmark/benchmark.h>

namespace ruru::bench {
namespace {

// Times SortTasks on tasks with their raw texts, so any folding the order needs counts here,
// unlike in StdSortFoldedBench.
void SortTasksBench(benchmark::State& state, TextKind kind,
                    SortDirection direction = SortDirection::Ascending)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const RuruDocument source = MakeDocument(MakeTexts(kind, count));
    RuruDocument doc;
    for (auto _ : state) {
        state.PauseTiming();
        // The pass before left doc sorted; without this reset, later passes would time a list
        // already in order. The reset falls in the pause.
        doc.tasks = source.tasks;
        state.ResumeTiming();
        SortTasks(doc, direction);
        benchmark::DoNotOptimize(doc.tasks.Items().data());
    }
    // Gives a rate in tasks: 10 passes over 1,000,000 tasks count as 10,000,000 items.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

void StdSortFoldedBench(benchmark::State& state, TextKind kind)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<std::string> folded = MakeTexts(kind, count);
    // Folded once before the loop, so std::sort compares finished keys and the figure holds no
    // folding. The TenDistinct texts differ in case as well as digit, but still give ten distinct
    // keys.
    for (std::string& text : folded)
        text = FoldCase(text);
    std::vector<std::string> keys;
    for (auto _ : state) {
        state.PauseTiming();
        keys = folded;
        state.ResumeTiming();
        std::sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

// The quicksort simulation alone, on ranks: shows the cost of the order without the texts.
void SortRanksBench(benchmark::State& state, std::uint32_t distinct)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<std::uint32_t> ranks(count);
    std::mt19937 random(7);
    // A distinct of 0 means the full 32-bit range and so never becomes a divisor; 1 gives rank 0
    // throughout, 10 gives ranks 0 to 9.
    for (std::uint32_t& rank : ranks)
        rank = distinct == 0 ? static_cast<std::uint32_t>(random())
                             : static_cast<std::uint32_t>(random() % distinct);
    for (auto _ : state) {
        std::vector<std::uint32_t> order = SortRanks(ranks, SortDirection::Ascending);
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

constexpr std::int64_t kMillion = 1000000;

BENCHMARK_CAPTURE(SortTasksBench, Mixed, TextKind::Mixed)->Arg(kMillion)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StdSortFoldedBench, Mixed, TextKind::Mixed)->Arg(kMillion)->Unit(benchmark::kMillisecond);
// Two sizes show how the cost grows when all texts are equal: ten times the tasks take about ten
// times as long if growth is near linear, a hundred times if it is quadratic.
BENCHMARK_CAPTURE(SortTasksBench, AllEqual, TextKind::AllEqual)
    ->Arg(100000)
    ->Arg(kMillion)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StdSortFoldedBench, AllEqual, TextKind::AllEqual)
    ->Arg(100000)
    ->Arg(kMillion)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortTasksBench, TenDistinct, TextKind::TenDistinct)
    ->Arg(kMillion)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StdSortFoldedBench, TenDistinct, TextKind::TenDistinct)
    ->Arg(kMillion)
    ->Unit(benchmark::kMillisecond);
// Same texts as the ascending TenDistinct run, so the two figures differ by direction alone.
BENCHMARK_CAPTURE(SortTasksBench, TenDistinctDescending, TextKind::TenDistinct, SortDirection::Descending)
    ->Arg(kMillion)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(SortRanksBench, AllEqual, 1U)->Arg(kMillion)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortRanksBench, TenDistinct, 10U)->Arg(kMillion)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortRanksBench, Random, 0U)->Arg(kMillion)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace ruru::bench
