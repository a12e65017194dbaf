// Undo and Redo at 1M tasks in the real window. For each command: the command itself with
// the history off and on (what recording costs when nothing is undone), then its Undo and its
// Redo until the list and menus show them, as ratios to the command. And the peak memory of
// the window after ten Mark Alls and ten sorts, against the file size: run
// BM_PeakAfterTwentySteps/1 (history on) and /0 (off) each in a process of its own, since the
// peak never goes down.
#include "app/dispatch.h"
#include "bench/storage/synthetic_list.h"
#include "dialogs/edit_categories.h"
#include "dialogs/project_options.h"
#include "dialogs/task_dialog.h"
#include "model/undo_history.h"
#include "platform/gui.h"
#include "storage/todo_file.h"
#include "tests/harness/gui_script.h"
#include "view/main_window.h"
#include "view/task_list_view.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace ruru;
namespace ps = platform::testing;

int argc = 1;
char programName[] = "undo_bench";
char* argv[] = {programName, nullptr};

constexpr std::size_t kTasks = 1'000'000;

struct Window {
    explicit Window(RuruDocument doc)
    {
        ctx.programFolder = "/nonexistent/";
        BuildMainWindow(ctx);
        ctx.doc = std::move(doc);
        ShowDocument(ctx);
    }
    ~Window() { platform::CloseWindow(*gui, kMainWindow); }

    // Milliseconds from the command to the window up to date.
    double Run(int item, std::vector<ps::Step> steps = {})
    {
        script.Add(std::move(steps));
        const auto start = std::chrono::steady_clock::now();
        RunMenuCommand(ctx, item);
        UpdateStatusLine(ctx);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    void SelectMiddleRow()
    {
        const int rows = platform::ListRowCount(*gui, kMainWindow, kTaskList);
        platform::SetCurrentListRow(*gui, kMainWindow, kTaskList, rows / 2 + 1);
    }

    platform::GuiHandle gui = platform::CreateGui(argc, argv);
    ps::GuiScript script{*gui};
    AppContext ctx{*gui, script.requesters(), script.launcher()};
};

struct Command {
    const char* name;
    int item;
    std::function<std::vector<ps::Step>(Window&)> steps;
    std::function<void(Window&)> before; // untimed; may be empty
};

int LastCategoryEntry(const Window& w)
{
    return static_cast<int>(w.ctx.doc.categories.Count()) - 1;
}

const std::vector<Command>& Commands()
{
    const auto none = [](Window&) { return std::vector<ps::Step>{}; };
    const auto middleRow = [](Window& w) { w.SelectMiddleRow(); };
    static const std::vector<Command> commands{
        {"MarkAllCompleted", item::MarkAllCompleted, none, {}},
        {"MarkAllNotCompleted", item::MarkAllNotCompleted, none, {}},
        {"SortTasksAscending", item::SortTasksAscending, none, {}},
        {"SortTasksDescending", item::SortTasksDescending, none, {}},
        {"SortCategoriesAscending", item::SortCategoriesAscending, none, {}},
        {"ToggleTask", item::ToggleCompleted, none, middleRow},
        {"DeleteTask", item::DeleteTask,
         [](Window&) { return std::vector<ps::Step>{ps::AnswerMessage(platform::MessageAnswer::Yes)}; },
         [](Window& w) {
             w.SelectMiddleRow();
             FindSelectedTask(w.ctx);
             w.ctx.doc.tasks.EditCurrent([](Task& task) { task.externalFile.clear(); });
         }},
        {"AddTask",
         item::AddTask,
         [](Window&) {
             return std::vector<ps::Step>{
                 ps::TypeText(task_dialog::kWindow, task_dialog::kTextField, "One more"),
                 ps::ClickButton(task_dialog::kWindow, task_dialog::kConfirmButton),
                 ps::ClickButton(task_dialog::kWindow, task_dialog::kCloseButton)};
         },
         {}},
        {"EditTaskOk", item::EditTask,
         [](Window&) {
             return std::vector<ps::Step>{
                 ps::TypeText(task_dialog::kWindow, task_dialog::kTextField, "Changed"),
                 ps::ClickButton(task_dialog::kWindow, task_dialog::kConfirmButton)};
         },
         middleRow},
        {"AddCategory",
         item::AddCategory,
         [](Window&) { return std::vector<ps::Step>{ps::AnswerText("Garage")}; },
         {}},
        {"RenameCategory",
         item::EditCategories,
         [](Window& w) {
             return std::vector<ps::Step>{
                 ps::ChooseEntry(edit_categories::kWindow, edit_categories::kCategoryList,
                                 LastCategoryEntry(w)),
                 ps::ClickButton(edit_categories::kWindow, edit_categories::kRenameButton),
                 ps::AnswerText("Renamed"),
                 ps::ClickButton(edit_categories::kWindow, edit_categories::kDoneButton)};
         },
         {}},
        {"DeleteCategory",
         item::EditCategories,
         [](Window& w) {
             return std::vector<ps::Step>{
                 ps::ChooseEntry(edit_categories::kWindow, edit_categories::kCategoryList,
                                 LastCategoryEntry(w)),
                 ps::ClickButton(edit_categories::kWindow, edit_categories::kDeleteButton),
                 ps::ClickButton(edit_categories::kWindow, edit_categories::kDoneButton)};
         },
         {}},
        {"ProjectOptionsOk",
         item::ProjectOptions,
         [](Window&) {
             return std::vector<ps::Step>{
                 ps::TypeText(project_options::kWindow, project_options::kNameField, "Renamed"),
                 ps::ClickButton(project_options::kWindow, project_options::kOkButton)};
         },
         {}},
    };
    return commands;
}

// One pass: the command with the history off, then on, each from the same list, then its
// Undo and its Redo.
void RunUndoBenchmark(benchmark::State& state, const Command& command)
{
    const RuruDocument original = bench::MakeSyntheticList(kTasks);
    Window w(original);
    double off = 0, on = 0, undo = 0, redo = 0;
    const auto once = [&](bool recording) {
        w.ctx.doc = original; // untimed; keeps the window's history switch, empties its steps
        ShowDocument(w.ctx);
        w.ctx.doc.history.SetRecording(recording);
        if (command.before)
            command.before(w);
        return w.Run(command.item, command.steps(w));
    };
    for (auto _ : state) {
        off += once(false);
        const double recorded = once(true);
        on += recorded;
        undo += w.Run(item::Undo);
        redo += w.Run(item::Redo);
        state.SetIterationTime(recorded / 1000.0);
    }
    const double passes = static_cast<double>(state.iterations());
    state.counters["command_off_ms"] = off / passes;
    state.counters["command_on_ms"] = on / passes;
    state.counters["undo_ms"] = undo / passes;
    state.counters["redo_ms"] = redo / passes;
    state.counters["on_vs_off"] = on / off;
    state.counters["undo_vs_command"] = undo / on;
    state.counters["redo_vs_command"] = redo / on;
}

long PeakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// The window loads a 1M-task file, then takes ten Mark Alls and ten sorts, alternating.
void BM_PeakAfterTwentySteps(benchmark::State& state)
{
    const bool recording = state.range(0) != 0;
    const std::string path =
        std::filesystem::temp_directory_path() / ("undo_bench_" + std::to_string(getpid()) + ".vlr");
    bench::WriteSyntheticListFile(path, kTasks);
    const auto fileBytes = static_cast<double>(std::filesystem::file_size(path));
    for (auto _ : state) {
        RuruDocument doc;
        LoadDocument(doc, path, "/", false, MissingFile::Fail, nullptr);
        Window w(std::move(doc));
        w.ctx.doc.history.SetRecording(recording);
        for (int round = 0; round < 10; ++round) {
            w.Run(round % 2 == 0 ? item::MarkAllCompleted : item::MarkAllNotCompleted);
            w.Run(round % 2 == 0 ? item::SortTasksAscending : item::SortTasksDescending);
        }
        state.counters["steps_kept"] = static_cast<double>(w.ctx.doc.history.StepCount());
        state.counters["history_mb"] = static_cast<double>(w.ctx.doc.history.Bytes()) / 1e6;
        state.counters["peak_vs_file"] = static_cast<double>(PeakResidentKb()) * 1024.0 / fileBytes;
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_PeakAfterTwentySteps)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

const bool registered = [] {
    for (const Command& command : Commands())
        benchmark::RegisterBenchmark((std::string("BM_Undo") + command.name).c_str(), RunUndoBenchmark,
                                     command)
            ->Iterations(3)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
