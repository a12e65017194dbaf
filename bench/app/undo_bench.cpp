// Undo and Redo at 1M tasks in the real window. For each command: the command itself with
// the history off and on (what recording costs when nothing is undone), then its Undo and its
// Redo until the list and menus show them, as ratios to the command. And the peak memory of
// the window after ten Mark Alls and ten sorts, against the file size: run
// BM_PeakAfterTwentySteps/1 (history on) and /0 (off) each in a process of its own, since the
// peak never goes down.
#include "app/dispatch.h"
#include "bench/storage/synthetic_list.h"
#include "dialogs/category_priority.h"
#include "dialogs/edit_categories.h"
#include "dialogs/import_folder.h"
#include "dialogs/project_options.h"
#include "dialogs/task_dialog.h"
#include "model/undo_history.h"
#include "platform/gui.h"
#include "storage/todo_file.h"
#include "tests/harness/gui_script.h"
#include "view/main_window.h"
#include "view/task_list_view.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace ruru;
namespace ps = platform::testing;

int argc = 1;
char programName[] = "undo_bench";
char* argv[] = {programName, nullptr};

// 1M; UNDO_BENCH_TASKS sets another size, for a profiler that runs fifty times slower.
std::size_t TaskCount()
{
    const char* size = std::getenv("UNDO_BENCH_TASKS");
    return size != nullptr ? std::stoul(size) : 1'000'000;
}

// Wall-clock and CPU milliseconds, and page faults. The process's CPU time counts the thread
// that packs half the rows too, and unlike the wall clock not other processes' turns; the
// faults show what fresh memory cost.
struct Cost {
    double wall = 0;
    double cpu = 0;
    double faults = 0;

    static Cost Now()
    {
        timespec cpu{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch())
                    .count(),
                static_cast<double>(cpu.tv_sec) * 1e3 + static_cast<double>(cpu.tv_nsec) * 1e-6,
                static_cast<double>(usage.ru_minflt + usage.ru_majflt)};
    }
    Cost operator-(const Cost& from) const
    {
        return {wall - from.wall, cpu - from.cpu, faults - from.faults};
    }
};

struct Window {
    explicit Window(RuruDocument doc)
    {
        ctx.programFolder = "/nonexistent/";
        BuildMainWindow(ctx);
        ctx.doc = std::move(doc);
        ShowDocument(ctx);
    }
    ~Window() { platform::CloseWindow(*gui, kMainWindow); }

    // From the command to the window up to date.
    Cost Run(int item, std::vector<ps::Step> steps = {})
    {
        script.Add(std::move(steps));
        const Cost start = Cost::Now();
        RunMenuCommand(ctx, item);
        UpdateStatusLine(ctx);
        return Cost::Now() - start;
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

// What Import Folder appends: 10k files in 10 folders, each folder a new category. Made once
// per process, removed at its end.
struct ImportTree {
    static constexpr int kFolders = 10;
    static constexpr int kFilesPerFolder = 1'000;

    ImportTree()
    {
        for (int folder = 0; folder < kFolders; ++folder) {
            const std::filesystem::path dir = root / ("scans_" + std::to_string(folder));
            std::filesystem::create_directories(dir);
            for (int file = 0; file < kFilesPerFolder; ++file)
                std::ofstream(dir / ("page_" + std::to_string(file) + ".png"));
        }
    }
    ~ImportTree()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    ImportTree(const ImportTree&) = delete;
    ImportTree& operator=(const ImportTree&) = delete;

    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("undo_bench_import_" + std::to_string(getpid()));
};

const ImportTree& TreeToImport()
{
    static const ImportTree tree;
    return tree;
}

// Set Category Priority's list holds the categories in list order; "Home" is the first.
std::vector<ps::Step> SetFirstCategoryPriority(Window&)
{
    return {ps::ChooseEntry(category_priority::kWindow, category_priority::kCategoryList, 0),
            ps::ClickButton(category_priority::kWindow, category_priority::kSetButton),
            ps::ClickButton(category_priority::kWindow, category_priority::kDoneButton)};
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
        {"SetCategoryPriority", item::CategoryPriority, SetFirstCategoryPriority, {}},
        {"SetCategoryPriorityWholeList", item::CategoryPriority, SetFirstCategoryPriority,
         [](Window& w) {
             const std::string first = w.ctx.doc.categories.items.front().name;
             w.ctx.doc.tasks.EditEach([&first](Task& task) { task.category = first; });
         }},
        {"ImportFolder", item::ImportFolder,
         [](Window&) {
             return std::vector<ps::Step>{ps::ClickButton(import_folder::kWindow, import_folder::kOk)};
         },
         [](Window& w) { w.ctx.doc.folder = TreeToImport().root.string() + "/"; }},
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

// The middle of the ratios of paired runs: a pass that another process slowed moves a sum by
// more than the history's own cost, but not the middle.
double MedianRatio(const std::vector<Cost>& tops, const std::vector<Cost>& bottoms, double Cost::*field)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < tops.size(); ++i)
        ratios.push_back(tops[i].*field / bottoms[i].*field);
    std::sort(ratios.begin(), ratios.end());
    const std::size_t n = ratios.size();
    return n % 2 == 1 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2;
}

// One pass: the command with the history off and on, each from the same list, then its Undo
// and its Redo. Which of off and on goes first alternates, since the second of two runs on a
// fresh copy is a few percent faster either way.
void RunUndoBenchmark(benchmark::State& state, const Command& command)
{
    const RuruDocument original = bench::MakeSyntheticList(TaskCount());
    Window w(original);
    std::vector<Cost> off, on, undo, redo;
    const auto once = [&](bool recording) {
        w.ctx.doc = original; // untimed; keeps the window's history switch, empties its steps
        ShowDocument(w.ctx);
        w.ctx.doc.history.SetRecording(recording);
        if (command.before)
            command.before(w);
        return w.Run(command.item, command.steps(w));
    };
    bool offFirst = true;
    for (auto _ : state) {
        if (offFirst)
            off.push_back(once(false));
        on.push_back(once(true));
        undo.push_back(w.Run(item::Undo));
        redo.push_back(w.Run(item::Redo));
        if (!offFirst)
            off.push_back(once(false));
        offFirst = !offFirst;
        state.SetIterationTime(on.back().wall / 1000.0);
    }
    const auto mean = [](const std::vector<Cost>& costs, double Cost::*field) {
        double total = 0;
        for (const Cost& cost : costs)
            total += cost.*field;
        return total / static_cast<double>(costs.size());
    };
    state.counters["command_off_ms"] = mean(off, &Cost::wall);
    state.counters["command_on_ms"] = mean(on, &Cost::wall);
    state.counters["undo_ms"] = mean(undo, &Cost::wall);
    state.counters["redo_ms"] = mean(redo, &Cost::wall);
    state.counters["on_vs_off"] = MedianRatio(on, off, &Cost::wall);
    state.counters["undo_vs_command"] = MedianRatio(undo, on, &Cost::wall);
    state.counters["redo_vs_command"] = MedianRatio(redo, on, &Cost::wall);
    state.counters["cpu_on_vs_off"] = MedianRatio(on, off, &Cost::cpu);
    state.counters["cpu_undo_vs_command"] = MedianRatio(undo, on, &Cost::cpu);
    state.counters["cpu_redo_vs_command"] = MedianRatio(redo, on, &Cost::cpu);
    state.counters["faults_command"] = mean(on, &Cost::faults);
    state.counters["faults_undo"] = mean(undo, &Cost::faults);
    state.counters["faults_redo"] = mean(redo, &Cost::faults);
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
    bench::WriteSyntheticListFile(path, TaskCount());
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
            ->Iterations(12)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
