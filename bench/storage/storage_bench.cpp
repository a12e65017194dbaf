// Load and save speed of the to-do file, against the time `wc -l` needs just to count the same
// file's lines; `ruru add` and `ruru export` against the reading commands; a first load in a
// process of its own with and without the programs' heap set-up; and the peak memory of
// `ruru rows` against the file size. The lists are made once per run in a scratch folder and
// removed at the end.
#include "bench/storage/bench_costs.h"
#include "bench/storage/synthetic_list.h"
#include "model/completion.h"
#include "storage/large_pages.h"
#include "storage/todo_file.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ruru::bench::Cheapest;
using ruru::bench::CheapestRun;
using ruru::bench::Cost;
using ruru::bench::CpuSeconds;
using ruru::bench::RunQuietly;

struct ListFile {
    std::size_t tasks = 0;
    std::string path;
    std::uint64_t bytes = 0;
};

void Load(benchmark::State& state, const ListFile& list)
{
    for (auto _ : state) {
        ruru::RuruDocument doc;
        if (ruru::LoadDocument(doc, list.path, "/", false, ruru::MissingFile::Fail) !=
            ruru::LoadStatus::Loaded)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(doc.tasks.Items().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * list.bytes));
}

void Write(benchmark::State& state, const ListFile& list, const std::string& scratch)
{
    ruru::RuruDocument doc;
    ruru::LoadDocument(doc, list.path, "/", false, ruru::MissingFile::Fail);
    doc.path = scratch;
    for (auto _ : state) {
        if (!ruru::WriteDocument(doc, "/").ok)
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * list.bytes));
}

// The reference: the system's own line counter on the same file (process start included).
void WcLines(benchmark::State& state, const ListFile& list)
{
    for (auto _ : state) {
        if (RunQuietly({"/usr/bin/wc", "-l", list.path}) < 0)
            state.SkipWithError("wc failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * list.bytes));
}

Cost Measure(const std::function<void()>& work)
{
    rusage before{};
    ::getrusage(RUSAGE_SELF, &before);
    const auto start = std::chrono::steady_clock::now();
    work();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    rusage after{};
    ::getrusage(RUSAGE_SELF, &after);
    return {wall, CpuSeconds(after) - CpuSeconds(before)};
}

// Load, save, completion and `wc -l` (a process of its own, start-up included) side by side,
// as the ratios the goals are set in: load within 10x of wc -l, save within 3x of load,
// completion under 1% of load.
void Ratios(benchmark::State& state, const ListFile& list, const std::string& scratch)
{
    for (auto _ : state) {
        ruru::RuruDocument doc;
        const Cost load = Cheapest(
            [&] {
                doc = ruru::RuruDocument{};
                return Measure(
                    [&] { ruru::LoadDocument(doc, list.path, "/", false, ruru::MissingFile::Fail); });
            },
            5);
        // Completion is measured on the document just loaded, so its share of the load time
        // comes from one run on one machine state.
        const Cost completion = Cheapest(
            [&] {
                return Measure([&] {
                    const ruru::CompletionReport report = ruru::CalculateProjectCompletion(doc);
                    benchmark::DoNotOptimize(report.text.data());
                });
            },
            20);
        doc.path = scratch;
        const Cost write = Cheapest([&] { return Measure([&] { ruru::WriteDocument(doc, "/"); }); }, 5);
        const Cost wc = Cheapest(
            [&] {
                Cost cost;
                RunQuietly({"/usr/bin/wc", "-l", list.path}, &cost);
                return cost;
            },
            5);
        state.counters["load_wall_s"] = load.wall;
        state.counters["load_cpu_s"] = load.cpu;
        state.counters["write_wall_s"] = write.wall;
        state.counters["wc_wall_s"] = wc.wall;
        state.counters["wc_cpu_s"] = wc.cpu;
        state.counters["load_per_wc_wall"] = load.wall / wc.wall;
        state.counters["load_per_wc_cpu"] = load.cpu / wc.cpu;
        state.counters["write_per_load_wall"] = write.wall / load.wall;
        state.counters["completion_wall_s"] = completion.wall;
        state.counters["completion_per_load_wall"] = completion.wall / load.wall;
    }
}

// The changing and exporting `ruru` commands against the reading ones on the same file, each a
// process of its own: add (load, append, save) against completion (load, sum), and the CSV
// export against rows (both print every task). Add runs on a copy, which grows by a task a run.
void CliRatios(benchmark::State& state, const ListFile& list, const std::string& copy)
{
    fs::copy_file(list.path, copy, fs::copy_options::overwrite_existing);
    for (auto _ : state) {
        const Cost completion = CheapestRun({RURU_CLI, "completion", list.path});
        const Cost add = CheapestRun({RURU_CLI, "add", copy, "one more task", "-p", "3"});
        const Cost rows = CheapestRun({RURU_CLI, "rows", list.path});
        const Cost csv = CheapestRun({RURU_CLI, "export", list.path, "--format", "csv"});
        if (completion.wall > 1e29 || add.wall > 1e29 || rows.wall > 1e29 || csv.wall > 1e29)
            state.SkipWithError("a ruru command failed");
        state.counters["completion_wall_s"] = completion.wall;
        state.counters["add_wall_s"] = add.wall;
        state.counters["add_per_completion_wall"] = add.wall / completion.wall;
        state.counters["add_per_completion_cpu"] = add.cpu / completion.cpu;
        state.counters["rows_wall_s"] = rows.wall;
        state.counters["csv_wall_s"] = csv.wall;
        state.counters["csv_per_rows_wall"] = csv.wall / rows.wall;
        state.counters["csv_per_rows_cpu"] = csv.cpu / rows.cpu;
    }
    fs::remove(copy);
}

void RowsPeakMemory(benchmark::State& state, const ListFile& list)
{
    for (auto _ : state) {
        const long peak = RunQuietly({RURU_CLI, "rows", list.path});
        if (peak < 0)
            state.SkipWithError("ruru rows failed");
        state.counters["file_MB"] = static_cast<double>(list.bytes) / 1e6;
        state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1e6;
        state.counters["rss_per_file"] = static_cast<double>(peak) / static_cast<double>(list.bytes);
    }
}

// A list's first load in a process of its own, on a second thread as the program's start loads
// it: with the programs' heap set-up, and with the C library's default heap. No memory of an
// earlier load is there to reuse, so this shows what the set-up gains.
void FirstLoad(benchmark::State& state, const ListFile& list)
{
    for (auto _ : state) {
        const Cost setUp = CheapestRun({RURU_LOAD_LIST, list.path});
        const Cost plain = CheapestRun({RURU_LOAD_LIST, list.path, "--plain-heap"});
        if (setUp.wall > 1e29 || plain.wall > 1e29)
            state.SkipWithError("ruru_load_list failed");
        state.counters["wall_s"] = setUp.wall;
        state.counters["cpu_s"] = setUp.cpu;
        state.counters["plain_heap_wall_s"] = plain.wall;
        state.counters["plain_heap_cpu_s"] = plain.cpu;
        state.counters["plain_per_set_up_wall"] = plain.wall / setUp.wall;
    }
}

// `ruru rows` against `ruru completion` on the same file, each a process of its own: what
// printing every row costs beyond reading the list (goal: rows within 1.2x of completion).
void RowsAgainstCompletion(benchmark::State& state, const ListFile& list)
{
    const auto cheapest = [&](const char* command) {
        return Cheapest(
            [&] {
                Cost cost{1e30, 1e30};
                if (RunQuietly({RURU_CLI, command, list.path}, &cost) < 0)
                    state.SkipWithError("a ruru command failed");
                return cost;
            },
            5);
    };
    for (auto _ : state) {
        const Cost rows = cheapest("rows");
        const Cost completion = cheapest("completion");
        state.counters["rows_wall_s"] = rows.wall;
        state.counters["completion_wall_s"] = completion.wall;
        state.counters["rows_per_completion_wall"] = rows.wall / completion.wall;
        state.counters["rows_per_completion_cpu"] = rows.cpu / completion.cpu;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // As the programs set it up, so the loads measured here are theirs.
    ruru::SetUpHeapForLargeLists();
    benchmark::Initialize(&argc, argv);
    const ruru::bench::ScratchFolder folder;
    if (folder.path.empty())
        return 1;
    const fs::path& scratch = folder.path;

    std::vector<ListFile> lists;
    for (const std::size_t tasks : {std::size_t{1000}, std::size_t{100000}, std::size_t{1000000}}) {
        std::string name = "list-";
        name.append(std::to_string(tasks)).append(".vlr");
        ListFile list{tasks, (scratch / name).string(), 0};
        if (!ruru::bench::WriteSyntheticListFile(list.path, tasks))
            return 1;
        list.bytes = fs::file_size(list.path);
        lists.push_back(list);
    }
    const std::string out = (scratch / "written.vlr").string();
    for (const ListFile& list : lists) {
        const std::string count = std::to_string(list.tasks);
        benchmark::RegisterBenchmark(std::string("Load/").append(count).c_str(), Load, list)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(std::string("Write/").append(count).c_str(), Write, list, out)
            ->Unit(benchmark::kMillisecond);
    }
    const ListFile& million = lists.back();
    benchmark::RegisterBenchmark("WcLines/1000000", WcLines, million)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Ratios/1000000", Ratios, million, out)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("CliRatios/1000000", CliRatios, million, (scratch / "added.vlr").string())
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FirstLoad/1000000", FirstLoad, million)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RowsPeakMemory/1000000", RowsPeakMemory, million)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    for (const ListFile& list : {lists[1], million}) {
        benchmark::RegisterBenchmark(
            std::string("RowsAgainstCompletion/").append(std::to_string(list.tasks)).c_str(),
            RowsAgainstCompletion, list)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
