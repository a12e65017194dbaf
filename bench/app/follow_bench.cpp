// The window following its file at 1M tasks: from another program renaming a changed file over
// it until the window shows the change (the folder watch's quiet time, the read, the rows),
// against a `ruru completion` read of the same file, a process of its own (goal: within 1.5x),
// the cheapest run of each, wall and CPU time (every thread) apart.
// Beside it, the heap the merge base holds once the file is loaded, against the file's size
// (goal: at most 1x), and the whole process's resident memory against the file.
#include "app/file_commands.h"
#include "app/follow_file.h"
#include "bench/app/null_desktop.h"
#include "bench/storage/bench_costs.h"
#include "bench/storage/synthetic_list.h"
#include "platform/gui.h"
#include "view/context.h"
#include "view/main_window.h"
#include "view/task_list_view.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace ruru;
namespace fs = std::filesystem;

int argc = 1;
char programName[] = "app_bench";
char* argv[] = {programName, nullptr};

// Bytes in use on the heap, the large blocks that malloc maps on their own included.
double HeapBytes()
{
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

double ResidentBytes()
{
    std::ifstream status("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    status >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE));
}

void BM_OutsideChangeUntilShown(benchmark::State& state)
{
    const auto tasks = static_cast<std::size_t>(state.range(0));
    const bench::ScratchFolder scratch;
    const fs::path& root = scratch.path;
    const std::string file = (root / "list.vlr").string();
    // Two versions of the list, one task apart, renamed over the file by turns.
    const std::string shorter = (root / "shorter").string();
    const std::string longer = (root / "longer").string();
    if (!bench::WriteSyntheticListFile(shorter, tasks) || !bench::WriteSyntheticListFile(longer, tasks + 1)) {
        state.SkipWithError("cannot write the lists");
        return;
    }
    fs::copy_file(shorter, file);
    // `ruru completion FILE`, start to exit, a process of its own.
    const bench::Cost completion = bench::CheapestRun({RURU_CLI, "completion", file});
    if (completion.wall >= bench::kFailed) {
        state.SkipWithError("ruru completion failed");
        return;
    }

    platform::GuiHandle gui = platform::CreateGui(argc, argv);
    bench::NullRequesters requesters;
    bench::NullLauncher launcher;
    {
        AppContext ctx{*gui, requesters, launcher};
        ctx.programFolder = root.string() + "/";
        BuildMainWindow(ctx);
        const double heapBefore = HeapBytes();
        LoadIntoView(ctx, file, false);
        const double listHeap = HeapBytes() - heapBefore;
        // What loading holds beyond the list: the base's bytes, let go of here and kept again
        // by the first reload below.
        const double withBase = HeapBytes();
        ctx.baseFile = BaseFile{};
        const double baseHeap = withBase - HeapBytes();
        UpdateStatusLine(ctx);
        QCoreApplication::processEvents();

        bool grow = true;
        bench::Cost fastest{bench::kFailed, bench::kFailed};
        for (auto _ : state) {
            state.PauseTiming();
            const std::string staged = file + ".staged";
            fs::copy_file(grow ? longer : shorter, staged, fs::copy_options::overwrite_existing);
            const int rowsWanted = static_cast<int>(grow ? tasks + 1 : tasks);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = bench::OwnCpuSeconds();
            fs::rename(staged, file);
            while (platform::ListRowCount(*gui, kMainWindow, kTaskList) != rowsWanted) {
                const platform::Event event = platform::WaitEvent(*gui);
                if (event.kind == platform::EventKind::FolderChanged)
                    FollowFileChange(ctx);
                UpdateStatusLine(ctx);
            }
            QCoreApplication::processEvents(); // the rows painted
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(seconds);
            fastest.wall = std::min(fastest.wall, seconds);
            fastest.cpu = std::min(fastest.cpu, bench::OwnCpuSeconds() - cpuStart);
            grow = !grow;
        }
        const double fileBytes = static_cast<double>(fs::file_size(file));
        state.counters["completion_wall_s"] = completion.wall;
        state.counters["shown_wall_s"] = fastest.wall;
        state.counters["shown_per_completion_wall"] = fastest.wall / completion.wall;
        state.counters["shown_per_completion_cpu"] = fastest.cpu / completion.cpu;
        state.counters["file_MB"] = fileBytes / 1e6;
        state.counters["base_heap_MB"] = baseHeap / 1e6;
        state.counters["base_per_file"] = baseHeap / fileBytes;
        state.counters["list_heap_per_file"] = listHeap / fileBytes;
        state.counters["window_rss_per_file"] = ResidentBytes() / fileBytes;
        platform::CloseWindow(*gui, kMainWindow);
    }
}
BENCHMARK(BM_OutsideChangeUntilShown)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

} // namespace
