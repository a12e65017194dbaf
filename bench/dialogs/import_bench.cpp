// Import Folder at the size of a photo archive: 100k files in 1,000 folders, imported into an
// empty list and into a list of 100k other tasks, the heap each imported task takes, and the
// preview of the same tree. Each is
// timed the way a person meets it -- from the click to the program waiting again, list
// rebuild included -- through the real dialog, and set against a bare readdir walk of the
// same tree timed in the same iteration, so the ratio holds whatever the disk and cache do.
// Both wall-clock and the thread's CPU time are compared: on a shared machine the wall clock
// also counts other processes' turns.
#include "app/startup.h"
#include "bench/storage/synthetic_list.h"
#include "dialogs/import_folder.h"
#include "platform/gui.h"
#include "storage/folder_import.h"
#include "tests/harness/gui_script.h"
#include "view/context.h"
#include "view/main_window.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace ruru;
namespace ps = platform::testing;
using Clock = std::chrono::steady_clock;

constexpr int kFolders = 1'000;
constexpr int kFilesPerFolder = 100;

int argc = 1;
char programName[] = "import_bench";
char* argv[] = {programName, nullptr};

// The tree and a program folder, made once per process and removed at its end.
struct BenchTree {
    BenchTree()
        : base(std::filesystem::temp_directory_path() / ("ruru_import_bench_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(base / "program/data");
        std::filesystem::create_directories(base / "program/projects");
        for (int folder = 0; folder < kFolders; ++folder) {
            const std::filesystem::path dir = base / "tree" / ("album_" + std::to_string(folder));
            std::filesystem::create_directories(dir);
            for (int file = 0; file < kFilesPerFolder; ++file)
                std::ofstream(dir / ("photo_" + std::to_string(folder * kFilesPerFolder + file) + ".jpg"));
        }
        bench::WriteSyntheticListFile(List(), 100'000);
    }
    ~BenchTree()
    {
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }
    std::string Root() const { return (base / "tree").string() + "/"; }
    std::string Program() const { return (base / "program").string() + "/"; }
    std::string List() const { return (base / "program/projects/other.vlr").string(); }

    std::filesystem::path base;
};

const BenchTree& Tree()
{
    static const BenchTree tree;
    return tree;
}

// Wall-clock and CPU time of this thread, in seconds.
struct Stamp {
    Clock::time_point wall;
    double cpu = 0;
    static Stamp Now()
    {
        timespec cpu{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
        return {Clock::now(), static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9};
    }
};

struct Span {
    double wall = 0;
    double cpu = 0;
    Span& operator+=(const Span& other)
    {
        wall += other.wall;
        cpu += other.cpu;
        return *this;
    }
};

Span Between(const Stamp& from, const Stamp& to)
{
    return {std::chrono::duration<double>(to.wall - from.wall).count(), to.cpu - from.cpu};
}

// The yardstick: opendir and readdir of every folder, descending by the entry type alone.
std::size_t BareWalk(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return 0;
    std::size_t entries = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        ++entries;
        if (entry->d_type == DT_DIR)
            entries += BareWalk(folder + std::string(name) + "/");
    }
    ::closedir(dir);
    return entries;
}

Span TimeBareWalk()
{
    const Stamp start = Stamp::Now();
    benchmark::DoNotOptimize(BareWalk(Tree().Root()));
    return Between(start, Stamp::Now());
}

// Heap in use, blocks of their own mapping included.
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct Measured {
    Span import;
    double heapPerTask = 0; // heap taken per imported task once the list shows it
};

struct Program {
    Program()
    {
        ctx.programFolder = Tree().Program();
        ctx.startFolder = Tree().Program();
    }
    platform::GuiHandle gui = platform::CreateGui(argc, argv);
    ps::GuiScript script{*gui};
    AppContext ctx{*gui, script.requesters(), script.launcher()};
};

// One run of the program: open the dialog, Browse... to the tree, Cancel.
Span RunPreview()
{
    Program program;
    Stamp marks[2];
    program.script.Add({ps::ChooseMenuItem(kMainWindow, item::ImportFolder),
                        ps::Check([&marks] { marks[0] = Stamp::Now(); }),
                        ps::ClickButton(import_folder::kWindow, import_folder::kBrowse),
                        ps::AnswerFolder(Tree().Root()), ps::Check([&marks] { marks[1] = Stamp::Now(); }),
                        ps::ClickButton(import_folder::kWindow, import_folder::kCancel),
                        ps::ChooseMenuItem(kMainWindow, item::Exit)});
    RunProgram(program.ctx, {});
    return Between(marks[0], marks[1]);
}

// One run of the program: the dialog opens on the tree, as for a list loaded from there, and
// Ok imports it without a preview.
Measured RunImport(bool intoOtherList)
{
    Program program;
    AppContext& ctx = program.ctx;
    Stamp marks[2];
    std::size_t heapBefore = 0;
    std::size_t tasksBefore = 0;
    Measured measured;
    program.script.Add({ps::Check([&] { ctx.doc.folder = Tree().Root(); }),
                        ps::ChooseMenuItem(kMainWindow, item::ImportFolder), ps::Check([&] {
                            // A person cannot reach the menu before the sound device has
                            // opened behind the first paint: that start is not the import's.
                            SoundAvailable(ctx);
                            heapBefore = HeapInUse();
                            tasksBefore = ctx.doc.tasks.Count();
                            marks[0] = Stamp::Now();
                        }),
                        ps::ClickButton(import_folder::kWindow, import_folder::kOk), ps::Check([&] {
                            marks[1] = Stamp::Now();
                            const double added = static_cast<double>(ctx.doc.tasks.Count() - tasksBefore);
                            measured.heapPerTask =
                                (static_cast<double>(HeapInUse()) - static_cast<double>(heapBefore)) / added;
                        }),
                        ps::ChooseMenuItem(kMainWindow, item::Exit),
                        ps::AnswerMessage(platform::MessageAnswer::No)});
    RunProgram(ctx, intoOtherList ? std::vector<std::string>{Tree().List()} : std::vector<std::string>{});
    measured.import = Between(marks[0], marks[1]);
    return measured;
}

void ReportAgainstBareWalk(benchmark::State& state, const Span& total, const Span& bare)
{
    const auto runs = static_cast<double>(state.iterations());
    state.counters["bare_walk_ms"] = bare.wall / runs * 1e3;
    state.counters["x_bare_walk"] = total.wall / bare.wall;
    state.counters["cpu_ms"] = total.cpu / runs * 1e3;
    state.counters["bare_walk_cpu_ms"] = bare.cpu / runs * 1e3;
    state.counters["cpu_x_bare_walk"] = total.cpu / bare.cpu;
    state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
}

void Import(benchmark::State& state, bool intoOtherList)
{
    Tree();
    Span total;
    Span bare;
    double heapPerTask = 0;
    for (auto _ : state) {
        bare += TimeBareWalk();
        const Measured measured = RunImport(intoOtherList);
        total += measured.import;
        heapPerTask = measured.heapPerTask;
        state.SetIterationTime(measured.import.wall);
    }
    ReportAgainstBareWalk(state, total, bare);
    state.counters["heap_bytes_per_task"] = heapPerTask;
}

void BM_ImportIntoEmptyList(benchmark::State& state)
{
    Import(state, false);
}
void BM_ImportIntoListOf100kOtherTasks(benchmark::State& state)
{
    Import(state, true);
}

void BM_Preview(benchmark::State& state)
{
    Tree();
    Span total;
    Span bare;
    for (auto _ : state) {
        bare += TimeBareWalk();
        const Span took = RunPreview();
        total += took;
        state.SetIterationTime(took.wall);
    }
    ReportAgainstBareWalk(state, total, bare);
}

// The rule alone, without the window: what `ruru import` pays before it saves.
void BM_ImportRuleAlone(benchmark::State& state)
{
    Tree();
    Span total;
    Span bare;
    double heapPerTask = 0;
    for (auto _ : state) {
        bare += TimeBareWalk();
        RuruDocument doc;
        const std::size_t heapBefore = HeapInUse();
        const Stamp start = Stamp::Now();
        ImportFolder(doc, Tree().Root(), {});
        const Span took = Between(start, Stamp::Now());
        heapPerTask = (static_cast<double>(HeapInUse()) - static_cast<double>(heapBefore)) /
                      static_cast<double>(doc.tasks.Count());
        total += took;
        state.SetIterationTime(took.wall);
    }
    ReportAgainstBareWalk(state, total, bare);
    state.counters["heap_bytes_per_task"] = heapPerTask;
}

void BM_BareWalk(benchmark::State& state)
{
    Tree();
    for (auto _ : state)
        benchmark::DoNotOptimize(BareWalk(Tree().Root()));
    state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
}

BENCHMARK(BM_BareWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportRuleAlone)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportIntoEmptyList)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportIntoListOf100kOtherTasks)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Preview)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
