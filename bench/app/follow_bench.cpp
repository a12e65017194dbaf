// The window following its file at 1M tasks: from another program renaming a changed file over
// it until the window shows the change (the folder watch's quiet time, the read, the rows),
// against a `ruru completion` read of the same file, a process of its own (goal: within 1.5x),
// the cheapest run of each, wall and CPU time (every thread) apart.
// Beside it, the heap the merge base holds once the file is loaded, against the file's size
// (goal: at most 1x), and the whole process's resident memory against the file.
#include "app/file_commands.h"
#include "app/follow_file.h"
#include "bench/storage/synthetic_list.h"
#include "platform/gui.h"
#include "view/context.h"
#include "view/main_window.h"
#include "view/task_list_view.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace ruru;
namespace fs = std::filesystem;

int argc = 1;
char programName[] = "app_bench";
char* argv[] = {programName, nullptr};

struct SilentRequesters final : platform::Requesters {
    platform::MessageAnswer MessageBox(std::string_view, std::string_view, platform::MessageButtons) override
    {
        return platform::MessageAnswer::No;
    }
    std::string OpenFileRequester(std::string_view, std::string_view, std::string_view) override
    {
        return {};
    }
    std::string SaveFileRequester(std::string_view, std::string_view, std::string_view) override
    {
        return {};
    }
    std::string FolderRequester(std::string_view, std::string_view) override { return {}; }
    std::string TextRequester(std::string_view, std::string_view, std::string_view) override { return {}; }
};
struct NoLauncher final : platform::ShellLauncher {
    void StartDetached(const std::string&, const std::vector<std::string>&, const std::string&) override {}
};

struct Cost {
    double wall = 1e30; // seconds
    double cpu = 1e30;  // seconds of user + system time, every thread
};

double CpuSeconds(const rusage& usage)
{
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double OwnCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return CpuSeconds(usage);
}

// `ruru completion FILE`, start to exit, the cheapest of five (wall and CPU taken apart: the
// machine is shared). Wall -1 when it failed.
Cost CompletionCost(const std::string& file)
{
    Cost best;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::execl(RURU_CLI, RURU_CLI, "completion", file.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        rusage usage{};
        if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0)
            return {-1, -1};
        best.wall = std::min(best.wall,
                             std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        best.cpu = std::min(best.cpu, CpuSeconds(usage));
    }
    return best;
}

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
    const fs::path root = fs::temp_directory_path() / ("ruru_follow_bench_" + std::to_string(::getpid()));
    fs::create_directories(root);
    const std::string file = (root / "list.vlr").string();
    // Two versions of the list, one task apart, renamed over the file by turns.
    const std::string shorter = (root / "shorter").string();
    const std::string longer = (root / "longer").string();
    if (!bench::WriteSyntheticListFile(shorter, tasks) || !bench::WriteSyntheticListFile(longer, tasks + 1)) {
        state.SkipWithError("cannot write the lists");
        return;
    }
    fs::copy_file(shorter, file);
    const Cost completion = CompletionCost(file);
    if (completion.wall < 0) {
        state.SkipWithError("ruru completion failed");
        return;
    }

    platform::GuiHandle gui = platform::CreateGui(argc, argv);
    SilentRequesters requesters;
    NoLauncher launcher;
    {
        AppContext ctx{*gui, requesters, launcher};
        ctx.programFolder = root.string() + "/";
        BuildMainWindow(ctx);
        const double heapBefore = HeapBytes();
        LoadIntoView(ctx, file, false);
        // What loading holds beyond the list: the base, kept open, takes no heap of its own.
        BaseFile probe;
        const double beforeBase = HeapBytes();
        KeepBaseFile(ctx.fileStamp, probe);
        const double baseHeap = HeapBytes() - beforeBase;
        const double listHeap = HeapBytes() - heapBefore;
        UpdateStatusLine(ctx);
        QCoreApplication::processEvents();

        bool grow = true;
        Cost fastest;
        for (auto _ : state) {
            state.PauseTiming();
            const std::string staged = file + ".staged";
            fs::copy_file(grow ? longer : shorter, staged, fs::copy_options::overwrite_existing);
            const int rowsWanted = static_cast<int>(grow ? tasks + 1 : tasks);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = OwnCpuSeconds();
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
            fastest.cpu = std::min(fastest.cpu, OwnCpuSeconds() - cpuStart);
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
    std::error_code ignored;
    fs::remove_all(root, ignored);
}
BENCHMARK(BM_OutsideChangeUntilShown)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond);

} // namespace
