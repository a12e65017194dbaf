// Every editing command on a large list, timed from the menu click through its dialog (played
// by the test harness, as a person would) until the list and status line are up to date, next
// to a plain rebuild of the same list: the commands should cost a rebuild or less, and grow
// no faster than the list.
#include "app/dispatch.h"
#include "bench/storage/synthetic_list.h"
#include "dialogs/category_priority.h"
#include "dialogs/edit_categories.h"
#include "dialogs/project_options.h"
#include "dialogs/task_dialog.h"
#include "model/document_edits.h"
#include "platform/gui.h"
#include "tests/harness/gui_script.h"
#include "view/main_window.h"
#include "view/task_list_view.h"

#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace ruru;
namespace ps = platform::testing;

// Registers one benchmark for each entry of a table of menu commands and runs it through a real
// main window showing a synthetic document. An entry holds the menu item, a function building the
// scripted answers to its dialogs, and an optional preparation. One fixture serves all iterations
// of a run, so edits add up, and some preparations put back what the next iteration relies on.
// Preparing and building the steps happen with the clock paused; queuing them, the command and the
// status line update are timed.
int argc = 1;
char programName[] = "dialog_commands_bench";
char* argv[] = {programName, nullptr};

constexpr const char* kBig = "Big"; // the category of every tenth task

struct CommandFixture {
    explicit CommandFixture(std::size_t count)
    {
        ctx.programFolder = "/nonexistent/";
        BuildMainWindow(ctx);
        ctx.doc = bench::MakeSyntheticList(count);
        // The counter lives in the mutable lambda and starts at 0, so positions 0, 10, 20 and so
        // on match: 10,000 tasks out of 100,000.
        ctx.doc.tasks.EditEach([position = 0](Task& task) mutable {
            if (position++ % 10 == 0)
                task.category = kBig;
        });
        // Goes in last because BigEntry() takes the last position, and before ShowDocument so that
        // the window is filled from the finished document.
        ctx.doc.categories.items.push_back(Category{kBig});
        ShowDocument(ctx);
    }
    // A destructor body runs before the members are destroyed, so the window closes while ctx,
    // script and gui still exist.
    ~CommandFixture() { platform::CloseWindow(*gui, kMainWindow); }

    // The position of the "Big" entry in the category lists of the dialogs.
    int BigEntry() const { return static_cast<int>(ctx.doc.categories.Count()) - 1; }
    void SelectMiddleRow()
    {
        // Counted anew on each call, so the choice follows a list that DeleteTask shortens:
        // 100,000 rows give 50,001, and 99,999 give 50,000.
        const int rows = platform::ListRowCount(*gui, kMainWindow, kTaskList);
        platform::SetCurrentListRow(*gui, kMainWindow, kTaskList, rows / 2 + 1);
    }
    void Run(int item, std::vector<ps::Step> steps)
    {
        // The steps must be queued before the command starts, as its dialogs are answered from
        // them while RunMenuCommand is still running.
        script.Add(std::move(steps));
        RunMenuCommand(ctx, item);
        UpdateStatusLine(ctx);
    }

    // The order of these three members matters: script is built from *gui, and ctx from both, and
    // they are destroyed in reverse.
    platform::GuiHandle gui = platform::CreateGui(argc, argv);
    ps::GuiScript script{*gui};
    AppContext ctx{*gui, script.requesters(), script.launcher()};
};

struct Command {
    const char* name;
    int item;
    // Called once per iteration, after before, so that positions and names taken from the fixture
    // fit the document as it then stands.
    std::function<std::vector<ps::Step>(CommandFixture&)> steps;
    std::function<void(CommandFixture&)> before; // untimed; may be empty
};

const std::vector<Command>& Commands()
{
    // Built on the first call, so the table is ready even though registration asks for it during
    // static initialization.
    static const std::vector<Command> commands{
        {"AddTask",
         item::AddTask,
         [](CommandFixture&) {
             return std::vector<ps::Step>{
                 ps::TypeText(task_dialog::kWindow, task_dialog::kTextField, "One more"),
                 ps::ClickButton(task_dialog::kWindow, task_dialog::kConfirmButton),
                 ps::ClickButton(task_dialog::kWindow, task_dialog::kCloseButton)};
         },
         {}},
        {"EditTaskOk", item::EditTask,
         [](CommandFixture&) {
             return std::vector<ps::Step>{ps::ClickButton(task_dialog::kWindow, task_dialog::kConfirmButton)};
         },
         [](CommandFixture& f) { f.SelectMiddleRow(); }},
        {"DeleteTask", item::DeleteTask,
         [](CommandFixture&) {
             return std::vector<ps::Step>{
                 ps::AnswerMessage(platform::MessageAnswer::Yes, "Delete Task"),
                 ps::AnswerMessage(platform::MessageAnswer::No, "Delete External File")};
         },
         [](CommandFixture& f) {
             f.SelectMiddleRow();
             // Only tasks with a file ask the second question; give the row's task one.
             FindSelectedTask(f.ctx);
             // The edit goes to the document's current task, so FindSelectedTask has to come
             // first.
             f.ctx.doc.tasks.EditCurrent([](Task& task) { task.externalFile = "/tmp/kept"; });
             RefreshTaskList(f.ctx, Refresh::CurrentRow);
         }},
        {"ToggleTask", item::ToggleCompleted, [](CommandFixture&) { return std::vector<ps::Step>{}; },
         [](CommandFixture& f) { f.SelectMiddleRow(); }},
        {"AddCategory",
         item::AddCategory,
         [](CommandFixture& f) {
             // The count makes the name new each time: with 12 categories it is "New 12", and once
             // that is added the next is "New 13".
             return std::vector<ps::Step>{
                 ps::AnswerText("New " + std::to_string(f.ctx.doc.categories.Count()))};
         },
         {}},
        {"RenameCategory", item::EditCategories,
         [](CommandFixture& f) {
             return std::vector<ps::Step>{
                 ps::ChooseEntry(edit_categories::kWindow, edit_categories::kCategoryList, f.BigEntry()),
                 ps::ClickButton(edit_categories::kWindow, edit_categories::kRenameButton),
                 ps::AnswerText("Bigger"),
                 ps::ClickButton(edit_categories::kWindow, edit_categories::kDoneButton)};
         },
         [](CommandFixture& f) {
             // The timed rename leaves the category called "Bigger", so later iterations first
             // name it back. The first iteration finds "Big" and skips this. BigEntry() still
             // expects the category to be last.
             if (!HasCategory(f.ctx.doc, kBig))
                 RenameCategory(f.ctx.doc, "Bigger", kBig);
         }},
        {"DeleteCategory", item::EditCategories,
         [](CommandFixture& f) {
             return std::vector<ps::Step>{
                 ps::ChooseEntry(edit_categories::kWindow, edit_categories::kCategoryList, f.BigEntry()),
                 ps::ClickButton(edit_categories::kWindow, edit_categories::kDeleteButton),
                 ps::ClickButton(edit_categories::kWindow, edit_categories::kDoneButton)};
         },
         [](CommandFixture& f) {
             // After a deletion there is no "Big", so the category named by kDeletedCategory is
             // renamed to it, giving the next iteration something to delete.
             if (!HasCategory(f.ctx.doc, kBig))
                 RenameCategory(f.ctx.doc, kDeletedCategory, kBig);
         }},
        {"SetCategoryPriority",
         item::CategoryPriority,
         [](CommandFixture& f) {
             return std::vector<ps::Step>{
                 ps::ChooseEntry(category_priority::kWindow, category_priority::kCategoryList, f.BigEntry()),
                 ps::ChooseEntry(category_priority::kWindow, category_priority::kPriorityList, 3),
                 ps::ClickButton(category_priority::kWindow, category_priority::kSetButton),
                 ps::ClickButton(category_priority::kWindow, category_priority::kDoneButton)};
         },
         {}},
        {"ProjectOptionsOk",
         item::ProjectOptions,
         [](CommandFixture&) {
             return std::vector<ps::Step>{
                 ps::ClickButton(project_options::kWindow, project_options::kOkButton)};
         },
         {}},
    };
    return commands;
}

void RunCommandBenchmark(benchmark::State& state, const Command& command)
{
    CommandFixture fixture(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Calling an empty std::function throws, and entries such as AddTask leave this one empty.
        if (command.before)
            command.before(fixture);
        std::vector<ps::Step> steps = command.steps(fixture);
        state.ResumeTiming();
        fixture.Run(command.item, std::move(steps));
    }
}

// The yardstick: RefreshTaskList rebuilding every row of the same document.
void BM_RefreshTaskListRebuild(benchmark::State& state)
{
    CommandFixture fixture(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        RefreshTaskList(fixture.ctx, Refresh::AllRows);
}
// The sizes are ten times apart, so a cost that grows in line with the list shows about ten times
// the time.
BENCHMARK(BM_RefreshTaskListRebuild)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// The value itself is of no interest: initializing this constant runs the lambda before main, so
// the commands are registered by the time the benchmarks are run.
const bool registered = [] {
    for (const Command& command : Commands()) {
        benchmark::RegisterBenchmark((std::string("BM_") + command.name).c_str(), RunCommandBenchmark,
                                     command)
            ->Arg(100'000)
            ->Arg(1'000'000)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
