// Add and Edit differ only in captions, the first contents and what the two bottom buttons do,
// so both run one control table and one event handler parametrised by the mode.
#include "dialogs/task_dialog.h"

#include "dialogs/add_category.h"
#include "modal/dialog_window.h"
#include "model/document_edits.h"
#include "model/text_rules.h"
#include "view/main_window.h"
#include "view/task_list_view.h"

#include <array>
#include <string>

namespace ruru {

namespace {

using namespace task_dialog;
using dialogs::ControlSpec;
using dialogs::ControlType;
using dialogs::DialogStep;

enum class Mode { Add, Edit };

std::array<ControlSpec, 16> TaskControls(Mode mode)
{
    const bool add = mode == Mode::Add;
    return {{
        {kTextField, ControlType::TextField, {100, 10, 400, 20}, {}},
        {kCategoryList, ControlType::ComboBox, {100, 30, 400, 100}, {}},
        {kAddCategoryButton, ControlType::Button, {510, 30, 90, 20}, "Add Category..."},
        {kPriorityList, ControlType::ComboBox, {100, 50, 100, 100}, {}},
        {kNoteField, ControlType::TextField, {100, 70, 400, 20}, {}},
        {kConfirmButton, ControlType::Button, {400, 140, 90, 20}, add ? "Add" : "Ok"},
        {kCloseButton, ControlType::Button, {500, 140, 90, 20}, add ? "Close" : "Cancel"},
        {kCompletedBox, ControlType::CheckBox, {100, 110, 100, 20}, "Completed"},
        {kFileField, ControlType::ReadOnlyField, {100, 90, 400, 20}, {}},
        {kBrowseButton, ControlType::Button, {510, 90, 50, 20}, "Browse..."},
        {kRunButton, ControlType::Button, {560, 90, 40, 20}, "Run"},
        {kTextLabel, ControlType::RightLabel, {0, 13, 95, 20}, "Task", kTextField},
        {kCategoryLabel, ControlType::RightLabel, {0, 33, 95, 20}, "Category", kCategoryList},
        {kPriorityLabel, ControlType::RightLabel, {0, 53, 95, 20}, "Priority", kPriorityList},
        {kNoteLabel, ControlType::RightLabel, {0, 73, 95, 20}, "Note", kNoteField},
        {kFileLabel, ControlType::RightLabel, {0, 93, 95, 20}, "External File", kFileField},
    }};
}

// The category names in list order, with the entry of that name selected (the last one when a
// rename left two); nothing selected when no entry has it or `selected` is null.
void FillCategoryChoices(AppContext& ctx, const std::string* selected)
{
    AddCategoryEntries(ctx, kWindow, kCategoryList);
    const auto& categories = ctx.doc.categories.items;
    int position = -1;
    for (std::size_t index = 0; selected != nullptr && index < categories.size(); ++index) {
        if (categories[index].name == *selected)
            position = static_cast<int>(index);
    }
    platform::SelectEntry(ctx.gui, kWindow, kCategoryList, position);
}

// The priorities; `priority` selects the entry of its number, any other text selects none.
void FillPriorityChoices(AppContext& ctx, const std::string& priority)
{
    for (const std::string_view entry : kPriorities)
        platform::AddEntry(ctx.gui, kWindow, kPriorityList, entry);
    const std::int32_t number = ParseNumber(priority);
    const bool listed = number >= 1 && number <= static_cast<std::int32_t>(kPriorities.size());
    platform::SelectEntry(ctx.gui, kWindow, kPriorityList, listed ? number - 1 : -1);
}

// The task the controls describe; its index is the document's to give.
Task TaskFromControls(const AppContext& ctx)
{
    auto& gui = ctx.gui;
    return Task{
        .text = platform::ControlText(gui, kWindow, kTextField),
        .notes = platform::ControlText(gui, kWindow, kNoteField),
        .category = platform::SelectedEntryText(gui, kWindow, kCategoryList),
        .priority = platform::SelectedEntryText(gui, kWindow, kPriorityList),
        .externalFile = platform::ControlText(gui, kWindow, kFileField),
        .completed = static_cast<std::int8_t>(platform::IsChecked(gui, kWindow, kCompletedBox) ? 1 : 0),
    };
}

void AddCategoryFromDialog(AppContext& ctx)
{
    if (const auto name = AskNewCategory(ctx, CategoryAddMarks::Never))
        platform::AddEntry(ctx.gui, kWindow, kCategoryList, *name);
}

// A cancelled requester empties the field in Add mode (the way to drop a chosen file there)
// and keeps it in Edit mode.
void BrowseForFile(AppContext& ctx, Mode mode)
{
    const std::string path = ctx.requesters.OpenFileRequester("Browse for file", "", "All files (*.*)|*.*");
    if (!path.empty() || mode == Mode::Add)
        platform::SetControlText(ctx.gui, kWindow, kFileField, path);
}

void RunAttachedFile(AppContext& ctx)
{
    const std::string path = platform::ControlText(ctx.gui, kWindow, kFileField);
    if (!path.empty())
        platform::OpenWithShell(ctx.launcher, ctx.programFolder, path);
}

void Confirm(AppContext& ctx, Mode mode)
{
    if (mode == Mode::Add) {
        AddNumberedTask(ctx.doc, TaskFromControls(ctx));
        RefreshTaskList(ctx, Refresh::AllRows);
        // Ready for the next task: most in a row share their category, priority and note.
        platform::SetControlText(ctx.gui, kWindow, kTextField, "");
        platform::FocusControl(ctx.gui, kWindow, kTextField);
        return;
    }
    // The cursor is still on the task ShowEditTaskDialog found: nothing in the dialog moves it.
    EditTask(ctx.doc, static_cast<std::size_t>(ctx.doc.tasks.Cursor()), TaskFromControls(ctx));
}

DialogStep HandleControl(AppContext& ctx, Mode mode, int control)
{
    switch (control) {
    case kAddCategoryButton:
        AddCategoryFromDialog(ctx);
        break;
    case kConfirmButton:
        Confirm(ctx, mode);
        return mode == Mode::Edit ? DialogStep::End : DialogStep::Continue;
    case kCloseButton:
        return DialogStep::End;
    case kBrowseButton:
        BrowseForFile(ctx, mode);
        break;
    case kRunButton:
        RunAttachedFile(ctx);
        break;
    default:
        break;
    }
    return DialogStep::Continue;
}

void UpdateRunButton(AppContext& ctx)
{
    const bool hasFile = !platform::ControlText(ctx.gui, kWindow, kFileField).empty();
    platform::SetControlEnabled(ctx.gui, kWindow, kRunButton, hasFile);
}

// Opens window 2 filled from `task`, runs it until it ends and closes it.
void RunTaskDialog(AppContext& ctx, Mode mode, const Task& task, const std::string* category)
{
    const auto controls = TaskControls(mode);
    const dialogs::DialogSpec dialog{
        kWindow, mode == Mode::Add ? "Add Task" : "Edit Task", {610, 170}, kConfirmButton, kCloseButton};
    if (!dialogs::OpenDialog(ctx.gui, dialog, controls))
        return;
    auto& gui = ctx.gui;
    FillCategoryChoices(ctx, category);
    FillPriorityChoices(ctx, task.priority);
    platform::SetControlText(gui, kWindow, kTextField, task.text);
    platform::SetControlText(gui, kWindow, kNoteField, task.notes);
    platform::SetControlText(gui, kWindow, kFileField, task.externalFile);
    platform::SetChecked(gui, kWindow, kCompletedBox, task.completed == 1);
    UpdateRunButton(ctx);
    platform::FocusControl(gui, kWindow, kTextField);
    dialogs::RunDialog(gui, kWindow,
                       {[&ctx, mode](int control) { return HandleControl(ctx, mode, control); },
                        [&ctx] { UpdateRunButton(ctx); }});
    platform::CloseWindow(gui, kWindow);
}

} // namespace

void ShowAddTaskDialog(AppContext& ctx)
{
    const std::string filter = platform::SelectedEntryText(ctx.gui, kMainWindow, kCategoryBox);
    RunTaskDialog(ctx, Mode::Add, Task{.priority = std::string(kPriorities.front())},
                  filter == kAllCategories ? nullptr : &filter);
}

void ShowEditTaskDialog(AppContext& ctx)
{
    if (!FindSelectedTask(ctx))
        return;
    const Task* task = ctx.doc.tasks.Current();
    if (task == nullptr)
        return;
    // A found task's texts are the row's, so it preselects exactly what the row shows.
    const Task shown = *task;
    RunTaskDialog(ctx, Mode::Edit, shown, &shown.category);
    RefreshTaskList(ctx, Refresh::CurrentRow);
}

} // namespace ruru
