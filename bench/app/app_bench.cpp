// What the main window costs at the sizes people reach: a full rebuild of a large list (beside
// a plain QTreeWidget fill of the same rows, the yardstick), a whole-list command, a change of
// the category filter, scrolling to the end and back, the per-event status refresh at 1k and
// 1M tasks, a word typed into the find field, and start-up to the first wait for an event with
// and without a large file. Each figure includes the toolkit's own answer (layout and paint,
// offscreen).
#include "app/dispatch.h"
#include "app/startup.h"
#include "bench/app/null_desktop.h"
#include "bench/storage/synthetic_list.h"
#include "model/text_rules.h"
#include "platform/gui.h"
#include "tests/harness/gui_script.h"
#include "view/context.h"
#include "view/main_window.h"
#include "view/task_list_view.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace ruru;
namespace ps = platform::testing;

int argc = 1;
char programName[] = "app_bench";
char* argv[] = {programName, nullptr};

// A fresh program folder with data/ and projects/ for one benchmark.
struct BenchFolder {
    BenchFolder()
        : root(std::filesystem::temp_directory_path() / ("ruru_app_bench_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(root / "data");
        std::filesystem::create_directories(root / "projects");
    }
    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::string Path() const { return root.string() + "/"; }
    std::filesystem::path root;
};

// The main window built and showing the synthetic list of `count` tasks (12 categories).
struct MainWindowFixture {
    explicit MainWindowFixture(int count)
    {
        ctx.programFolder = folder.Path();
        ctx.startFolder = folder.Path();
        BuildMainWindow(ctx);
        ctx.doc = bench::MakeSyntheticList(static_cast<std::size_t>(count));
        ctx.doc.path = kUnnamed;
        ShowDocument(ctx);
        Answer();
    }
    // What follows every event in the program: the status line, then Qt's layout and paint.
    void Answer()
    {
        UpdateStatusLine(ctx);
        QCoreApplication::processEvents();
    }
    ~MainWindowFixture() { platform::CloseWindow(*gui, kMainWindow); }

    BenchFolder folder;
    platform::GuiHandle gui = platform::CreateGui(argc, argv);
    bench::NullRequesters requesters;
    bench::NullLauncher launcher;
    AppContext ctx{*gui, requesters, launcher};
};

void BM_RefreshTaskListRebuild(benchmark::State& state)
{
    MainWindowFixture fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RefreshTaskList(fixture.ctx, Refresh::AllRows);
        fixture.Answer();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefreshTaskListRebuild)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Project > Mark All Tasks Completed and back, one command per iteration.
void BM_MarkAll(benchmark::State& state)
{
    MainWindowFixture fixture(static_cast<int>(state.range(0)));
    bool completed = true;
    for (auto _ : state) {
        RunMenuCommand(fixture.ctx, completed ? item::MarkAllCompleted : item::MarkAllNotCompleted);
        fixture.Answer();
        completed = !completed;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MarkAll)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The person picks a category in the box, then "All" again; each way is timed on its own.
void ChooseCategory(MainWindowFixture& fixture, int entry)
{
    platform::SelectEntry(*fixture.gui, kMainWindow, kCategoryBox, entry);
    DispatchEvent(fixture.ctx, {kMainWindow, platform::EventKind::Control, kCategoryBox,
                                platform::kComboSelectionChanged});
    fixture.Answer();
}

void BM_FilterChange(benchmark::State& state)
{
    MainWindowFixture fixture(static_cast<int>(state.range(0)));
    const bool toAll = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        ChooseCategory(fixture, toAll ? 2 : 0); // "Work" before the way back, "All" before the way there
        state.ResumeTiming();
        ChooseCategory(fixture, toAll ? 0 : 2);
    }
}
BENCHMARK(BM_FilterChange)
    ->ArgNames({"tasks", "toAll"})
    ->Args({1'000'000, 0})
    ->Args({1'000'000, 1})
    ->Unit(benchmark::kMillisecond);

// The last row made current and shown, then the first again, as Ctrl+End and Ctrl+Home do.
// The person types a word into the find field, one key at a time. Slowly: each key waits for
// the list to show its result (the time to the shown rows is the figure). Quickly: every key
// lands while the last one's search still runs, which the next supersedes; only the end shows.
void TypeFindKey(MainWindowFixture& fixture, const std::string& text)
{
    platform::SetControlText(*fixture.gui, kMainWindow, kFindField, text);
    DispatchEvent(fixture.ctx,
                  {kMainWindow, platform::EventKind::Control, kFindField, platform::kControlActivated});
}

void WaitForFoundRows(MainWindowFixture& fixture)
{
    while (fixture.ctx.find.running) {
        const platform::Event event = platform::WaitEvent(*fixture.gui);
        DispatchEvent(fixture.ctx, event);
    }
    fixture.Answer();
}

void BM_FindKeyByKey(benchmark::State& state)
{
    MainWindowFixture fixture(static_cast<int>(state.range(0)));
    const bool waitEachKey = state.range(1) != 0;
    const std::string word = "leaking";
    double slowestKey = 0; // seconds from a key to its rows shown, the figure to hold to 0.2 s
    double allKeys = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TypeFindKey(fixture, "");
        WaitForFoundRows(fixture);
        state.ResumeTiming();
        for (std::size_t length = 1; length <= word.size(); ++length) {
            const auto start = std::chrono::steady_clock::now();
            TypeFindKey(fixture, word.substr(0, length));
            if (waitEachKey) {
                WaitForFoundRows(fixture);
                const double key =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                slowestKey = std::max(slowestKey, key);
                allKeys += key;
            }
        }
        WaitForFoundRows(fixture);
    }
    state.counters["keys"] = static_cast<double>(word.size());
    if (waitEachKey) {
        state.counters["slowest_key_ms"] = slowestKey * 1000.0;
        state.counters["average_key_ms"] =
            allKeys * 1000.0 /
            static_cast<double>(word.size() * static_cast<std::size_t>(state.iterations()));
    }
}
BENCHMARK(BM_FindKeyByKey)
    ->ArgNames({"tasks", "waitEachKey"})
    ->Args({1'000'000, 1})
    ->Args({1'000'000, 0})
    ->Unit(benchmark::kMillisecond);

void BM_ScrollToEndAndBack(benchmark::State& state)
{
    MainWindowFixture fixture(static_cast<int>(state.range(0)));
    auto& gui = *fixture.gui;
    const int last = platform::ListRowCount(gui, kMainWindow, kTaskList) - 1;
    for (auto _ : state) {
        for (const int row : {last, 0}) {
            platform::SetCurrentListRow(gui, kMainWindow, kTaskList, row);
            platform::ScrollListRowIntoView(gui, kMainWindow, kTaskList, row);
            fixture.Answer();
        }
    }
}
BENCHMARK(BM_ScrollToEndAndBack)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The yardstick: the same rows straight into a QTreeWidget, as a plain Qt program would.
void BM_QTreeWidgetFill(benchmark::State& state)
{
    MainWindowFixture fixture(0); // for the QApplication only
    const RuruDocument doc = bench::MakeSyntheticList(static_cast<std::size_t>(state.range(0)));
    const std::vector<Task>& tasks = doc.tasks.Items();
    QTreeWidget tree;
    tree.setColumnCount(kRowColumns);
    tree.resize(800, 508);
    for (auto _ : state) {
        tree.clear();
        QList<QTreeWidgetItem*> items;
        items.reserve(static_cast<qsizetype>(tasks.size()));
        for (const Task& task : tasks) {
            QStringList columns;
            for (const std::string& text : TaskRow(task))
                columns << QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
            items << new QTreeWidgetItem(columns); // owned by the tree once inserted
        }
        tree.addTopLevelItems(items);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QTreeWidgetFill)->Arg(100'000)->Unit(benchmark::kMillisecond);

void BM_UpdateStatusLine(benchmark::State& state)
{
    MainWindowFixture fixture(static_cast<int>(state.range(0)));
    platform::SetCurrentListRow(*fixture.gui, kMainWindow, kTaskList, 3);
    bool modified = false;
    for (auto _ : state) {
        // Alternate the modified mark so every call really writes a status text.
        fixture.ctx.doc.modified = modified;
        modified = !modified;
        UpdateStatusLine(fixture.ctx);
    }
}
BENCHMARK(BM_UpdateStatusLine)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

// Start-up until the program first waits for an event (where the script's first step runs),
// then Exit; only the part up to the wait is timed.
void BM_StartupToFirstWait(benchmark::State& state)
{
    BenchFolder folder;
    std::vector<std::string> args;
    if (state.range(0) > 0) {
        const std::string file = folder.Path() + "projects/bench.vlr";
        bench::WriteSyntheticListFile(file, static_cast<std::size_t>(state.range(0)));
        args.push_back(file);
    }
    for (auto _ : state) {
        platform::GuiHandle gui = platform::CreateGui(argc, argv);
        ps::GuiScript script(*gui);
        AppContext ctx(*gui, script.requesters(), script.launcher());
        ctx.programFolder = folder.Path();
        ctx.startFolder = folder.Path();
        std::chrono::steady_clock::time_point waiting;
        script.Add({ps::Check([&] { waiting = std::chrono::steady_clock::now(); }),
                    ps::ChooseMenuItem(kMainWindow, item::Exit)});
        const auto start = std::chrono::steady_clock::now();
        RunProgram(ctx, args);
        state.SetIterationTime(std::chrono::duration<double>(waiting - start).count());
    }
}
BENCHMARK(BM_StartupToFirstWait)
    ->Arg(0)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
