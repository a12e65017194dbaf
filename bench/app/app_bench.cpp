// What the main window costs at the sizes people reach: a full rebuild of a large list (beside
// a plain QTreeWidget fill of the same rows, the yardstick), the per-event status refresh at
// 1k and 1M tasks, and start-up to the first wait for an event with and without a large file.
#include "app/context.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "app/task_list_view.h"
#include "model/text_rules.h"
#include "platform/gui.h"
#include "platform/testing/gui_script.h"

#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace ruru;
namespace ps = platform::testing;

int argc = 1;
char programName[] = "app_bench";
char* argv[] = {programName, nullptr};

std::vector<Task> ManyTasks(int count)
{
    std::vector<Task> tasks(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Task& task = tasks[static_cast<std::size_t>(i)];
        task.text = "Task number " + std::to_string(i);
        task.category = i % 3 == 0 ? "Home" : (i % 3 == 1 ? "Work" : "Garden");
        task.priority = std::to_string(1 + i % 5);
        task.notes = "A note of moderate length for row " + std::to_string(i);
        task.completed = static_cast<std::int8_t>(i % 2);
        task.externalFile = i % 10 == 0 ? "/home/user/files/picture" + std::to_string(i) + ".png" : "";
        task.index = i + 1;
    }
    return tasks;
}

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

struct NullRequesters final : platform::Requesters {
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
struct NullLauncher final : platform::ShellLauncher {
    void StartDetached(const std::string&, const std::vector<std::string>&, const std::string&) override {}
};

// The main window built and showing a document of `count` tasks.
struct MainWindowFixture {
    explicit MainWindowFixture(int count)
    {
        ctx.programFolder = folder.Path();
        ctx.startFolder = folder.Path();
        BuildMainWindow(ctx);
        for (Task& task : ManyTasks(count))
            ctx.doc.tasks.Append(std::move(task));
        ctx.doc.path = kUnnamed;
        ShowDocument(ctx);
    }
    ~MainWindowFixture() { platform::CloseWindow(*gui, kMainWindow); }

    BenchFolder folder;
    platform::GuiHandle gui = platform::CreateGui(argc, argv);
    NullRequesters requesters;
    NullLauncher launcher;
    AppContext ctx{*gui, requesters, launcher};
};

void BM_RefreshTaskListRebuild(benchmark::State& state)
{
    MainWindowFixture fixture(static_cast<int>(state.range(0)));
    for (auto _ : state)
        RefreshTaskList(fixture.ctx, kRefreshAllRows);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RefreshTaskListRebuild)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The yardstick: the same rows straight into a QTreeWidget, as a plain Qt program would.
void BM_QTreeWidgetFill(benchmark::State& state)
{
    MainWindowFixture fixture(0); // for the QApplication only
    const std::vector<Task> tasks = ManyTasks(static_cast<int>(state.range(0)));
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
        fixture.ctx.doc.modified = modified ? 1 : 0;
        modified = !modified;
        UpdateStatusLine(fixture.ctx);
    }
}
BENCHMARK(BM_UpdateStatusLine)->Arg(1'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);

void WriteTodoFile(const std::string& path, const std::vector<Task>& tasks)
{
    std::string bytes = std::string(kFileHeader) + "\r\nBench\r\n3\r\nHome\r\nWork\r\nGarden\r\n" +
                        std::to_string(tasks.size()) + "\r\n";
    for (const Task& task : tasks) {
        for (const std::string* line : {&task.text, &task.category, &task.notes, &task.priority})
            bytes += *line + "\r\n";
        bytes += std::to_string(task.completed) + "\r\n" + task.externalFile + "\r\n" +
                 std::to_string(task.index) + "\r\n";
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

// Start-up until the program first waits for an event (where the script's first step runs),
// then Exit; only the part up to the wait is timed.
void BM_StartupToFirstWait(benchmark::State& state)
{
    BenchFolder folder;
    std::vector<std::string> args;
    if (state.range(0) > 0) {
        const std::string file = folder.Path() + "projects/bench.vlr";
        WriteTodoFile(file, ManyTasks(static_cast<int>(state.range(0))));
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
BENCHMARK(BM_StartupToFirstWait)->Arg(0)->Arg(100'000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
