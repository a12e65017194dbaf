// The three-way merge of three 1M-task versions of a list, 1k changes on each side (texts,
// completed flags, deletions and new tasks, on different tasks), against a load of the same
// list's file. The merge is what the window and `ruru merge` do once all three are read.
#include "bench/storage/bench_costs.h"
#include "bench/storage/synthetic_list.h"
#include "model/document_merge.h"
#include "storage/large_pages.h"
#include "storage/todo_file.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTasks = 1000000;
// The two sides take separate positions, so kTasks must be at least twice this number.
constexpr std::size_t kChangesPerSide = 1000;

// The same base exists twice: in memory for the merges and as the file at basePath for the loads.
struct Versions {
    ruru::RuruDocument base;
    ruru::RuruDocument mine;
    ruru::RuruDocument theirs;
    std::string basePath;
};

// Changed casts next % 4 to this type, so the values must stay 0 to 3 and match that divisor.
enum class Change { Text, Completed, Delete, AddAfter };

// The base with changes at `positions`: one of the four kinds each, in turn.
ruru::RuruDocument Changed(const ruru::RuruDocument& base, std::vector<std::size_t> positions,
                           const char* side)
{
    // The walk below compares each task with positions[next] alone, so the positions must ascend.
    // They must also be distinct and within the list: after a duplicate, next would never advance
    // again and the remaining changes would be dropped.
    std::sort(positions.begin(), positions.end());
    ruru::RuruDocument doc;
    doc.header = base.header;
    doc.projectName = base.projectName;
    doc.categories = base.categories;
    doc.taskCounter = base.taskCounter;
    // Room for the most that can result, as a change adds at most one task. With 1,000 positions
    // each kind occurs 250 times, so additions and deletions cancel out and the count stays at
    // 1,000,000.
    doc.tasks.Reserve(base.tasks.Count() + positions.size());
    std::size_t next = 0;
    for (std::size_t at = 0; at < base.tasks.Count(); ++at) {
        ruru::Task task = base.tasks[at];
        // The end test comes first: once all changes are made, positions[next] would read past the
        // vector.
        if (next == positions.size() || positions[next] != at) {
            doc.tasks.Append(std::move(task));
            continue;
        }
        switch (static_cast<Change>(next % 4)) {
        case Change::Text:
            task.text += std::string(" (") + side + ")";
            break;
        case Change::Completed:
            task.completed = task.completed == 1 ? 0 : 1;
            break;
        case Change::Delete:
            break;
        case Change::AddAfter:
            // The original goes in here and task then becomes the new one, which the append after
            // the switch places right behind it. Both sides count on from the base's taskCounter,
            // so their new tasks carry the same index numbers.
            doc.tasks.Append(task);
            task = ruru::Task{.text = std::string("New on ") + side + " " + std::to_string(at),
                              .priority = "3",
                              .index = ++doc.taskCounter};
            break;
        }
        if (static_cast<Change>(next % 4) != Change::Delete)
            doc.tasks.Append(std::move(task));
        // Moves on after a deletion too, so positions 0, 4, 8 and so on in the sorted list are
        // text changes whatever came between.
        ++next;
    }
    doc.tasks.Last();
    doc.categories.Last();
    return doc;
}

Versions MakeVersions(const fs::path& scratch)
{
    Versions versions{ruru::bench::MakeSyntheticList(kTasks), {}, {}, (scratch / "base.vlr").string()};
    // Shuffling all task numbers and cutting two neighbouring runs of 1,000 from the front gives
    // each side random positions that never overlap, so no task is changed on both sides. The
    // fixed seed repeats the same choice on each run.
    std::vector<std::size_t> picked(kTasks);
    std::iota(picked.begin(), picked.end(), 0);
    std::mt19937 random(5);
    std::shuffle(picked.begin(), picked.end(), random);
    versions.mine = Changed(versions.base, {picked.begin(), picked.begin() + kChangesPerSide}, "mine");
    versions.theirs = Changed(
        versions.base, {picked.begin() + kChangesPerSide, picked.begin() + 2 * kChangesPerSide}, "theirs");
    // Set before the write, because WriteDocument is handed the document and not basePath.
    versions.base.path = versions.basePath;
    ruru::WriteDocument(versions.base, "/");
    return versions;
}

// The baseline for the merge figures. The document is made and released inside the loop, so its
// release is timed as well.
void Load(benchmark::State& state, const Versions& versions)
{
    for (auto _ : state) {
        ruru::RuruDocument doc;
        if (ruru::LoadDocument(doc, versions.basePath, "/", false, ruru::MissingFile::Fail) !=
            ruru::LoadStatus::Loaded)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(doc.tasks.Items().data());
    }
}

void Merge(benchmark::State& state, const Versions& versions)
{
    for (auto _ : state) {
        const ruru::MergeOutcome merged = ruru::MergeDocuments(versions.base, versions.mine, versions.theirs);
        // Unrelated changes: every one of them merges.
        if (merged.conflicts != 0 || merged.doc.tasks.Count() + versions.base.tasks.Count() !=
                                         versions.mine.tasks.Count() + versions.theirs.tasks.Count())
            state.SkipWithError("the merge lost or doubled a change");
        benchmark::DoNotOptimize(merged.doc.tasks.Items().data());
    }
}

// As `ruru merge` runs it: the sides' tasks moved, not copied, on the programs' heap set-up.
ruru::MergeOutcome MergeMoving(const Versions& versions, ruru::RuruDocument mine, ruru::RuruDocument theirs)
{
    return ruru::MergeDocuments(versions.base, std::move(mine), std::move(theirs));
}

// Moving uses up the two sides, so each pass needs its own copies; they are made in the pause.
// Whatever the merge leaves in them is released at the end of the pass, with the clock running.
void MergeMovingBench(benchmark::State& state, const Versions& versions)
{
    for (auto _ : state) {
        state.PauseTiming();
        ruru::RuruDocument mine = versions.mine;
        ruru::RuruDocument theirs = versions.theirs;
        state.ResumeTiming();
        const ruru::MergeOutcome merged = MergeMoving(versions, std::move(mine), std::move(theirs));
        benchmark::DoNotOptimize(merged.doc.tasks.Items().data());
    }
}

void MergeConflictCopy(benchmark::State& state, const Versions& versions)
{
    for (auto _ : state) {
        // The qualifier matters: this benchmark has the same name as the function it times. That
        // function gets the two sides only, without the base.
        const ruru::MergeOutcome merged = ruru::MergeConflictCopy(versions.mine, versions.theirs);
        benchmark::DoNotOptimize(merged.doc.tasks.Items().data());
    }
}

// Wall time of the quickest run. With more than one run, work must be repeatable, leaving its
// inputs as it found them; whatever it creates and releases inside itself is part of the time.
double Seconds(const std::function<void()>& work, int runs = 5)
{
    double best = 1e30;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// The goal as a ratio: the merge within 2x a load, each the cheapest of five runs; copying and
// moving the sides' tasks.
void MergePerLoad(benchmark::State& state, const Versions& versions)
{
    for (auto _ : state) {
        const double load = Seconds([&] {
            ruru::RuruDocument doc;
            ruru::LoadDocument(doc, versions.basePath, "/", false, ruru::MissingFile::Fail);
        });
        const double merge = Seconds([&] {
            const ruru::MergeOutcome merged =
                ruru::MergeDocuments(versions.base, versions.mine, versions.theirs);
            benchmark::DoNotOptimize(merged.doc.tasks.Items().data());
        });
        // Seconds cannot repeat this work five times itself: from the second run on it would merge
        // documents already moved from. So the loop is out here, with fresh copies made off the
        // clock and one timed run for each pair.
        double moving = 1e30;
        for (int run = 0; run < 5; ++run) {
            ruru::RuruDocument mine = versions.mine;
            ruru::RuruDocument theirs = versions.theirs;
            moving = std::min(moving,
                              Seconds([&] { MergeMoving(versions, std::move(mine), std::move(theirs)); }, 1));
        }
        state.counters["load_wall_s"] = load;
        state.counters["merge_wall_s"] = merge;
        // A load of 0.8 s and a merge of 1.2 s would give 1.5, within the goal; above 2 misses it.
        state.counters["merge_per_load_wall"] = merge / load;
        state.counters["merge_moving_wall_s"] = moving;
        state.counters["merge_moving_per_load_wall"] = moving / load;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Called before the lists are built, so that they too are allocated under this set-up.
    ruru::SetUpHeapForLargeLists();
    benchmark::Initialize(&argc, argv);
    // Lives until main returns, so the base file is there for every load; its destructor then
    // removes the folder.
    const ruru::bench::ScratchFolder scratch;
    if (scratch.path.empty())
        return 1;
    // Must outlive RunSpecifiedBenchmarks, since the registered benchmarks hold only a reference
    // to it.
    const Versions versions = MakeVersions(scratch.path);
    const std::string count = std::to_string(kTasks);
    // By reference: the registration copies its arguments, three lists of a million tasks.
    const auto ref = std::cref(versions);
    benchmark::RegisterBenchmark(("Load/" + count).c_str(), Load, ref)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("MergeDocuments/" + count).c_str(), Merge, ref)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("MergeDocumentsMoving/" + count).c_str(), MergeMovingBench, ref)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("MergeConflictCopy/" + count).c_str(), MergeConflictCopy, ref)
        ->Unit(benchmark::kMillisecond);
    // One iteration already takes the best of five for the load and both merges, 15 timed runs in
    // all. More iterations would repeat all that and overwrite the counters.
    benchmark::RegisterBenchmark(("MergePerLoad/" + count).c_str(), MergePerLoad, ref)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
