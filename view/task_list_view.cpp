// The list view is rebuilt in one call so the toolkit lays it out once, however many tasks
// there are; the status line touches nothing that grows with the list.
#include "view/task_list_view.h"

#include "model/move_together.h"
#include "model/text_find.h"
#include "model/text_rules.h"
#include "view/main_window.h"
#include "view/task_rows.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace ruru {

namespace {

platform::ListRow ToListRow(const Task& task)
{
    TaskRowTexts texts = TaskRow(task);
    platform::ListRow row;
    row.reserve(texts.size());
    for (auto& text : texts)
        row.push_back(std::move(text));
    return row;
}

void SetCommandEnabled(AppContext& ctx, int number, bool enabled, bool hasToolButton)
{
    if (platform::IsMenuItemEnabled(ctx.gui, kMainWindow, number) != enabled)
        platform::EnableMenuItem(ctx.gui, kMainWindow, number, enabled);
    if (hasToolButton && platform::IsToolButtonEnabled(ctx.gui, kMainWindow, number) != enabled)
        platform::EnableToolButton(ctx.gui, kMainWindow, number, enabled);
}

void SetStatusIfChanged(AppContext& ctx, int field, const std::string& text)
{
    if (platform::StatusText(ctx.gui, kMainWindow, field) != text)
        platform::SetStatusText(ctx.gui, kMainWindow, field, text);
}

// Makes the row at this position current again, when the list still has it.
void KeepCurrentRow(AppContext& ctx, int row)
{
    if (row != -1)
        platform::ScrollListRowIntoView(ctx.gui, kMainWindow, kTaskList, row);
    platform::SetCurrentListRow(ctx.gui, kMainWindow, kTaskList, row);
}

// A new document starts unfound, as it starts unfiltered.
void ClearFindField(AppContext& ctx)
{
    StopFind(ctx);
    platform::SetControlText(ctx.gui, kMainWindow, kFindField, "");
    ctx.find.shownText.clear();
}

} // namespace

void RefreshTaskList(AppContext& ctx, Refresh what)
{
    auto& gui = ctx.gui;
    if (what == Refresh::CurrentRow) {
        const int row = platform::CurrentListRow(gui, kMainWindow, kTaskList);
        const Task* task = ctx.doc.tasks.Current();
        if (row != -1 && task != nullptr)
            platform::SetListRow(gui, kMainWindow, kTaskList, row, ToListRow(*task));
        KeepCurrentRow(ctx, row);
        return;
    }
    // The rows are built here for the field's text as it is; a search still running for
    // that or an older text would only show them again, or stale ones.
    StopFind(ctx);
    ctx.find.shownText = platform::ControlText(gui, kMainWindow, kFindField);
    const FindText find = MakeFindText(ctx.find.shownText);
    // The old rows go first, so old and new never take memory at the same time.
    const int row = platform::CurrentListRow(gui, kMainWindow, kTaskList);
    platform::ClearListRows(gui, kMainWindow, kTaskList);
    platform::ListRows rows;
    auto& tasks = ctx.doc.tasks;
    if (!tasks.Empty()) {
        const std::string filter = platform::SelectedEntryText(gui, kMainWindow, kCategoryBox);
        rows = PackTaskRows(tasks.Items(), filter == kAllCategories ? nullptr : &filter, &find);
        tasks.Traversed();
    }
    platform::SetListRows(gui, kMainWindow, kTaskList, std::move(rows));
    KeepCurrentRow(ctx, row);
}

bool ShownRowRule::Shows(const Task& task) const
{
    return (category == kAllCategories || task.category == category) && TaskMatches(task, find);
}

ShownRowRule CurrentRowRule(const AppContext& ctx)
{
    return {ctx.doc.filterText, MakeFindText(ctx.find.shownText)};
}

int RowOfTask(const AppContext& ctx, std::size_t position)
{
    const std::vector<Task>& tasks = ctx.doc.tasks.Items();
    if (position >= tasks.size())
        return -1;
    const ShownRowRule rule = CurrentRowRule(ctx);
    if (rule.category == kAllCategories && rule.find.folded.empty())
        return static_cast<int>(position);
    if (!rule.Shows(tasks[position]))
        return -1;
    const auto shownBefore =
        std::count_if(tasks.begin(), tasks.begin() + static_cast<std::ptrdiff_t>(position),
                      [&rule](const Task& task) { return rule.Shows(task); });
    return static_cast<int>(shownBefore);
}

void ShowTaskRows(AppContext& ctx, platform::ListRows rows)
{
    auto& gui = ctx.gui;
    const int row = platform::CurrentListRow(gui, kMainWindow, kTaskList);
    platform::ClearListRows(gui, kMainWindow, kTaskList);
    platform::SetListRows(gui, kMainWindow, kTaskList, std::move(rows));
    KeepCurrentRow(ctx, row);
}

namespace {

// The box takes or gives back only the entries at the end, as Add Category and Import Folder
// gave them, so undoing either costs what the command cost. The filter's entry, when taken,
// falls back as after a refill. False when the box does not hold the list's other entries.
bool FollowCategoryTail(AppContext& ctx, std::ptrdiff_t tail)
{
    auto& gui = ctx.gui;
    const auto& items = ctx.doc.categories.items;
    const int entries = platform::EntryCount(gui, kMainWindow, kCategoryBox);
    if (entries - 1 + tail != static_cast<std::ptrdiff_t>(items.size()))
        return false;
    if (tail > 0) {
        std::vector<std::string> names;
        names.reserve(static_cast<std::size_t>(tail));
        for (auto it = items.end() - tail; it != items.end(); ++it)
            names.push_back(it->name);
        platform::AddEntries(gui, kMainWindow, kCategoryBox, std::move(names));
        return true;
    }
    for (int entry = entries - 1; entry >= entries + tail; --entry)
        platform::RemoveEntry(gui, kMainWindow, kCategoryBox, entry);
    if (platform::SelectedEntry(gui, kMainWindow, kCategoryBox) == -1)
        SelectCategoryEntry(ctx, std::string(ctx.doc.filterText));
    return true;
}

} // namespace

void ShowRestoredDocument(AppContext& ctx, const UndoOutcome& outcome)
{
    auto& doc = ctx.doc;
    auto& gui = ctx.gui;
    // The refills below walk both lists and move their cursors.
    const std::ptrdiff_t taskCursor = doc.tasks.Cursor();
    const std::ptrdiff_t categoryCursor = doc.categories.cursor;
    // Whether a restored task still holds the find text is known only by looking again.
    bool rebuild = outcome.rows || !ctx.find.shownText.empty();
    if (outcome.categories || outcome.categoryTail != 0) {
        const std::string shown = doc.filterText;
        if (outcome.categories || !FollowCategoryTail(ctx, outcome.categoryTail)) {
            FillCategoryBox(ctx);
            SelectCategoryEntry(ctx, shown);
        }
        rebuild = rebuild || doc.filterText != shown;
    }
    const int row = outcome.task ? RowOfTask(ctx, *outcome.task) : -1;
    if (outcome.moved && !outcome.categories && outcome.categoryTail == 0 && ctx.find.shownText.empty() &&
        RowsShowDocumentOrder(ctx) &&
        platform::ListRowCount(gui, kMainWindow, kTaskList) == static_cast<int>(doc.tasks.Count())) {
        // The rows follow the drag as the drag itself moved them; the moved tasks stay selected.
        const UndoOutcome::TaskMove& move = *outcome.moved;
        MoveTaskRows(ctx, move.positions, move.before, move.back);
        const auto top =
            static_cast<int>(move.back ? move.positions.front() : MoveLanding(move.positions, move.before));
        const auto count = static_cast<int>(move.positions.size());
        const bool together = move.positions.back() - move.positions.front() + 1 == move.positions.size();
        platform::SelectListRowRange(gui, kMainWindow, kTaskList, top, !move.back || together ? count : 1,
                                     top);
        platform::ScrollListRowIntoView(gui, kMainWindow, kTaskList, top);
    } else if (rebuild) {
        RefreshTaskList(ctx, Refresh::AllRows);
    } else if (row != -1) {
        platform::SetListRow(gui, kMainWindow, kTaskList, row, ToListRow(doc.tasks[*outcome.task]));
    }
    if (row != -1) {
        platform::SetCurrentListRow(gui, kMainWindow, kTaskList, row);
        platform::ScrollListRowIntoView(gui, kMainWindow, kTaskList, row);
    }
    doc.tasks.SetCursor(taskCursor);
    doc.categories.cursor = categoryCursor;
    ShowProjectTitle(ctx);
}

namespace {

void UpdateUndoItems(AppContext& ctx)
{
    const UndoHistory& history = ctx.doc.history;
    const auto show = [&ctx](int number, const char* verb, const std::string& command) {
        const std::string caption = command.empty() ? verb : std::string(verb) + " " + command;
        if (platform::MenuItemCaption(ctx.gui, kMainWindow, number) != caption)
            platform::SetMenuItemCaption(ctx.gui, kMainWindow, number, caption);
        SetCommandEnabled(ctx, number, !command.empty(), false);
    };
    show(item::Undo, "Undo", history.UndoCaption());
    show(item::Redo, "Redo", history.RedoCaption());
}

} // namespace

void MoveTaskRows(AppContext& ctx, std::span<const std::uint32_t> positions, std::size_t before, bool back)
{
    const platform::ListRowMove move{std::vector<int>(positions.begin(), positions.end()),
                                     static_cast<int>(before)};
    platform::MoveListRows(ctx.gui, kMainWindow, kTaskList, move, back);
}

bool RowsShowDocumentOrder(AppContext& ctx)
{
    // Under a category only some tasks are rows, and a find text picks rows too: a drop between
    // two rows would not say where among the hidden tasks the moved ones belong.
    return ctx.doc.filterText == kAllCategories &&
           platform::ControlText(ctx.gui, kMainWindow, kFindField).empty();
}

std::string StatusPathText(const RuruDocument& doc)
{
    return doc.modified ? "[*] " + doc.path : doc.path;
}

void UpdateStatusLine(AppContext& ctx)
{
    auto& gui = ctx.gui;
    if (!platform::IsWindowOpen(gui, kMainWindow))
        return;
    const int rows = platform::ListRowCount(gui, kMainWindow, kTaskList);
    SetStatusIfChanged(ctx, 0, StatusPathText(ctx.doc));
    SetStatusIfChanged(ctx, 1,
                       "Tasks : " + std::to_string(rows) + " / " + std::to_string(ctx.doc.tasks.Count()));

    const bool hasRow = platform::CurrentListRow(gui, kMainWindow, kTaskList) != -1;
    for (const int number : {item::ToggleCompleted, item::EditTask, item::DeleteTask, item::ViewExternalFile})
        SetCommandEnabled(ctx, number, hasRow, true);
    const bool hasTasks = !ctx.doc.tasks.Empty();
    for (const int number : {item::MarkAllCompleted, item::MarkAllNotCompleted})
        SetCommandEnabled(ctx, number, hasTasks, false);
    UpdateUndoItems(ctx);
    if (const bool drag = RowsShowDocumentOrder(ctx);
        platform::IsListRowDragAllowed(gui, kMainWindow, kTaskList) != drag)
        platform::AllowListRowDrag(gui, kMainWindow, kTaskList, drag);

    ApplyMainLayout(ctx);
}

void ClearDocumentView(AppContext& ctx)
{
    ClearFindField(ctx);
    ClearDocument(ctx.doc);
    auto& gui = ctx.gui;
    platform::ClearListRows(gui, kMainWindow, kTaskList);
    platform::ClearEntries(gui, kMainWindow, kCategoryBox);
    platform::AddEntry(gui, kMainWindow, kCategoryBox, kAllCategories);
    SelectCategoryPosition(ctx, 0);
}

void FillCategoryBox(AppContext& ctx)
{
    auto& gui = ctx.gui;
    platform::ClearEntries(gui, kMainWindow, kCategoryBox);
    platform::AddEntry(gui, kMainWindow, kCategoryBox, kAllCategories);
    AddCategoryEntries(ctx, kMainWindow, kCategoryBox);
    SelectCategoryPosition(ctx, 0);
}

void AddCategoryEntries(AppContext& ctx, int window, int control)
{
    for (const Category& category : ctx.doc.categories.items)
        platform::AddEntry(ctx.gui, window, control, category.name);
    ctx.doc.categories.Traversed();
}

// The filter follows every entry the program selects: were it left behind, a person's next
// choice would be compared with a text the box no longer shows, and choosing the entry shown
// could rebuild nothing.
void SelectCategoryPosition(AppContext& ctx, int position)
{
    auto& gui = ctx.gui;
    platform::SelectEntry(gui, kMainWindow, kCategoryBox, position);
    ctx.doc.filterText = platform::SelectedEntryText(gui, kMainWindow, kCategoryBox);
}

void SelectCategoryEntry(AppContext& ctx, const std::string& text)
{
    auto& gui = ctx.gui;
    const int count = platform::EntryCount(gui, kMainWindow, kCategoryBox);
    for (int index = 0; index < count; ++index) {
        if (platform::EntryText(gui, kMainWindow, kCategoryBox, index) == text) {
            SelectCategoryPosition(ctx, index);
            return;
        }
    }
    SelectCategoryPosition(ctx, 0);
}

void ShowDocument(AppContext& ctx)
{
    ClearFindField(ctx);
    FillCategoryBox(ctx);
    platform::ClearListRows(ctx.gui, kMainWindow, kTaskList);
    platform::SetListRows(ctx.gui, kMainWindow, kTaskList, PackTaskRows(ctx.doc.tasks.Items(), nullptr));
}

void ShowDocument(AppContext& ctx, platform::ListRows rows)
{
    ClearFindField(ctx);
    FillCategoryBox(ctx);
    platform::SetListRows(ctx.gui, kMainWindow, kTaskList, std::move(rows));
}

namespace {

RowTexts ListRowTexts(AppContext& ctx, int row)
{
    auto& gui = ctx.gui;
    return {platform::ListCellText(gui, kMainWindow, kTaskList, row, 0),
            platform::ListCellText(gui, kMainWindow, kTaskList, row, 1),
            platform::ListCellText(gui, kMainWindow, kTaskList, row, 2),
            platform::ListCellText(gui, kMainWindow, kTaskList, row, 3)};
}

void ReportLostTask(AppContext& ctx)
{
    ctx.requesters.MessageBox(
        "Error", "Something went terrible wrong here...\n\rTry to save the project and reopen it.",
        platform::MessageButtons::Ok);
}

} // namespace

bool FindSelectedTask(AppContext& ctx)
{
    const int row = platform::CurrentListRow(ctx.gui, kMainWindow, kTaskList);
    RowTexts texts;
    if (row != -1)
        texts = ListRowTexts(ctx, row);
    if (FindSelectedTask(ctx.doc, row, row != -1 ? &texts : nullptr))
        return true;
    ReportLostTask(ctx);
    return false;
}

std::vector<std::size_t> FindSelectedTasks(AppContext& ctx, const std::vector<int>& rows)
{
    if (!FindSelectedTask(ctx))
        return {};
    std::vector<RowTexts> texts;
    texts.reserve(rows.size());
    for (const int row : rows)
        texts.push_back(ListRowTexts(ctx, row));
    std::vector<std::size_t> positions = FindRowTasks(ctx.doc, texts);
    if (positions.empty())
        ReportLostTask(ctx);
    return positions;
}

void RewriteRows(AppContext& ctx, const std::vector<int>& rows, const std::vector<std::size_t>& positions)
{
    for (std::size_t at = 0; at < rows.size() && at < positions.size(); ++at)
        platform::SetListRow(ctx.gui, kMainWindow, kTaskList, rows[at],
                             ToListRow(ctx.doc.tasks[positions[at]]));
}

} // namespace ruru
