// Drag and drop at 1M tasks in the real window, each against its yardstick in the same
// iteration, alternated so that a loaded machine slows both alike; the counters are medians.
// - BM_DragOneRow/d: one row dragged d rows down, from the drop's event until the rows and the
//   selection show it, against one rebuild of the list; then its Undo and Redo, against the drag.
// - BM_DropFiles: 1,000 files dropped on the list under "All", against Import Folder of their
//   folder (Browse..., then Ok), which makes the same tasks.
#include "app/dispatch.h"
#include "bench/storage/synthetic_list.h"
#include "dialogs/import_folder.h"
#include "platform/gui_state.h"
#include "tests/harness/gui_script.h"
#include "view/main_window.h"
#include "view/task_list_view.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace ruru;
namespace ps = platform::testing;

int argc = 1;
char programName[] = "drop_bench";
char* argv[] = {programName, nullptr};

constexpr std::size_t kTasks = 1'000'000;

// The real main window over a given list, with a scripted person to answer its dialogs. Each
// timing method returns milliseconds and ends with UpdateStatusLine, so the figures cover the same
// tail of work and can be divided by one another.
struct Window {
    explicit Window(RuruDocument doc)
    {
        ctx.programFolder = "/nonexistent/";
        BuildMainWindow(ctx);
        ctx.doc = std::move(doc);
        // Undo and Redo in BM_DragOneRow need the drag kept as a step.
        ctx.doc.history.SetRecording(true);
        ShowDocument(ctx);
    }
    ~Window() { platform::CloseWindow(*gui, kMainWindow); }

    // Milliseconds from taking the queued event to the window up to date.
    double Dispatch()
    {
        const auto start = std::chrono::steady_clock::now();
        DispatchEvent(ctx, platform::WaitEvent(*gui));
        UpdateStatusLine(ctx);
        return Since(start);
    }
    double Rebuild()
    {
        const auto start = std::chrono::steady_clock::now();
        RefreshTaskList(ctx, Refresh::AllRows);
        UpdateStatusLine(ctx);
        return Since(start);
    }
    double Run(int item, std::vector<ps::Step> steps)
    {
        // The answers are queued before the clock starts, because the dialogs take them while
        // RunMenuCommand is still running.
        script.Add(std::move(steps));
        const auto start = std::chrono::steady_clock::now();
        RunMenuCommand(ctx, item);
        UpdateStatusLine(ctx);
        return Since(start);
    }
    static double Since(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }

    // The order matters: script and ctx are built from *gui, and ctx also from script, so gui has
    // to be constructed first and destroyed last.
    platform::GuiHandle gui = platform::CreateGui(argc, argv);
    ps::GuiScript script{*gui};
    AppContext ctx{*gui, script.requesters(), script.launcher()};
};

// Takes a copy, since sorting would lose the order of the runs. Needs at least one value. Seven
// values give the one at index 3; four give the mean of those at 1 and 2.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// A ratio above 1 means the measured action was slower than its yardstick.
void Report(benchmark::State& state, const char* what, const std::vector<double>& measured,
            const char* yardstick, const std::vector<double>& against)
{
    const double a = Median(measured);
    const double b = Median(against);
    state.counters[std::string(what) + "_ms"] = a;
    state.counters[std::string(yardstick) + "_ms"] = b;
    state.counters["ratio"] = a / b;
}

void BM_DragOneRow(benchmark::State& state)
{
    const auto distance = static_cast<int>(state.range(0));
    Window w(bench::MakeSyntheticList(kTasks));
    // The longest drag starts at row 0, because 500,000 + 1,000,000 would lie beyond the list; its
    // target, 1,000,000, is one past the last row. Drags of 10 and 10,000 start at row 500,000.
    const int from = state.range(0) > static_cast<long>(kTasks) / 2 ? 0 : static_cast<int>(kTasks) / 2;
    std::vector<double> drags;
    std::vector<double> rebuilds;
    std::vector<double> undos;
    std::vector<double> redos;
    for (auto _ : state) {
        platform::SetCurrentListRow(*w.gui, kMainWindow, kTaskList, from);
        platform::PushRowsMoved(*w.gui, kMainWindow, kTaskList,
                                platform::ListRowMove{{from}, from + distance});
        const double drag = w.Dispatch();
        drags.push_back(drag);
        // Undo must come straight after the drag to take back that step. Redo then puts the move
        // back, so the next pass drags whichever row now stands at from.
        undos.push_back(w.Run(item::Undo, {}));
        redos.push_back(w.Run(item::Redo, {}));
        rebuilds.push_back(w.Rebuild());
        // Manual time is in seconds; only the drag counts towards it, the rest appears in the
        // counters.
        state.SetIterationTime(drag / 1000.0);
    }
    Report(state, "drag", drags, "rebuild", rebuilds);
    state.counters["undo_ms"] = Median(undos);
    state.counters["redo_ms"] = Median(redos);
    state.counters["undo_vs_drag"] = Median(undos) / Median(drags);
    state.counters["redo_vs_drag"] = Median(redos) / Median(drags);
}
BENCHMARK(BM_DragOneRow)
    ->Arg(10)
    ->Arg(10'000)
    ->Arg(static_cast<long>(kTasks))
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_DropFiles(benchmark::State& state)
{
    // Joining with an empty last part leaves a trailing slash, so file names can simply be
    // appended.
    const std::string dir =
        std::filesystem::temp_directory_path() / ("drop_bench_" + std::to_string(getpid())) / "";
    std::filesystem::create_directories(dir);
    std::vector<std::string> paths;
    for (int n = 0; n < 1000; ++n) {
        paths.push_back(dir + "file " + std::to_string(n) + ".txt");
        // The temporary stream closes at the end of the statement, so each file is complete before
        // it is dropped.
        std::ofstream(paths.back()) << n;
    }
    const RuruDocument original = bench::MakeSyntheticList(kTasks);
    Window w(original);
    std::vector<double> drops;
    std::vector<double> imports;
    // Puts the full original list back, untimed, so that the drop and the import each start from
    // 1,000,000 tasks instead of adding to the other's result.
    const auto fresh = [&w, &original] {
        w.ctx.doc = original;
        ShowDocument(w.ctx);
    };
    for (auto _ : state) {
        fresh();
        platform::PushFilesDropped(*w.gui, kMainWindow, kTaskList, FileUriList{paths});
        const double drop = w.Dispatch();
        drops.push_back(drop);
        fresh();
        imports.push_back(
            w.Run(item::ImportFolder,
                  {ps::ClickButton(import_folder::kWindow, import_folder::kBrowse), ps::AnswerFolder(dir),
                   ps::ClickButton(import_folder::kWindow, import_folder::kOk)}));
        // The ratio means something only if the import really added one task per file: 1,001,000
        // in all.
        if (w.ctx.doc.tasks.Count() != kTasks + paths.size())
            state.SkipWithError("the import did not make the dropped tasks");
        state.SetIterationTime(drop / 1000.0);
    }
    Report(state, "drop", drops, "import", imports);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DropFiles)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
