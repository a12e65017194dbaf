// Keeps the task list view, the category box and the status bar in step with the document.
// Rows are copies of task texts; the document stays the only owner of the tasks.
#pragma once

#include "model/text_find.h"
#include "view/context.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ruru {

enum class Refresh {
    CurrentRow, // rewrite the current row from the task under the cursor
    AllRows,    // rebuild the rows under the category box's filter and the find field's text,
                // leaving the task cursor on the last task
};

// Either way the previously current row position is made current again, when the list still
// has it.
void RefreshTaskList(AppContext& ctx, Refresh what);

// Which tasks the rows show: those of the View box's category ("All": every one) that hold the
// text the rows were last found for.
struct ShownRowRule {
    std::string category;
    FindText find;
    bool Shows(const Task& task) const;
};
ShownRowRule CurrentRowRule(const AppContext& ctx);
// The row that shows the task at `position` by that rule; -1 when it is not shown.
int RowOfTask(const AppContext& ctx, std::size_t position);

// Shows these rows in place of the list's, keeping the current row's position as a rebuild
// does.
void ShowTaskRows(AppContext& ctx, platform::ListRows rows);

// Status texts, the enable state of the commands that need a row or a task, Undo's and Redo's
// captions ("Undo Delete Task") and enabling, and the layout.
// Cheap: it runs after every event.
void UpdateStatusLine(AppContext& ctx);

// Empties the document's lists, the rows and the category box, which then holds "All",
// selected.
void ClearDocumentView(AppContext& ctx);

// Fills the category box ("All" + category names, "All" selected) and appends every task's
// row, as after a load.
void ShowDocument(AppContext& ctx);
// The same with the rows already packed from every task.
void ShowDocument(AppContext& ctx, platform::ListRows rows);

// Refills the category box with "All" and the category names in list order, "All" selected.
void FillCategoryBox(AppContext& ctx);
// Appends every category name in list order to a drop-down or list box of any window; the
// traversal leaves the category cursor on the last category.
void AddCategoryEntries(AppContext& ctx, int window, int control);
// Selects the category box's entry at this position and takes its text as the document's
// filterText. Every selection the program makes in the box (the refills above included) goes
// through here, so the filter always names the entry the box shows.
void SelectCategoryPosition(AppContext& ctx, int position);
// Selects the first entry of the category box with this text; "All" when there is none.
void SelectCategoryEntry(AppContext& ctx, const std::string& text);

// Shows the document as Undo or Redo left it: the category box refilled (or only its last
// entries taken or given back) with the filter's entry kept when it still exists, the rows rebuilt when more
// than one task's row changed, and the step's task the current row when it is shown. The cursors and the
// counter stay where the step put them, so the next command starts exactly as after (before) that step.
void ShowRestoredDocument(AppContext& ctx, const UndoOutcome& outcome);

// Puts the task cursor on the task behind the current row. On failure tells the user and
// returns false: the cursor is then not on the row's task, so the caller must stop.
bool FindSelectedTask(AppContext& ctx);

// For several selected rows: first the current row's look-up as above, then the tasks of
// `rows`, in their order. On failure tells the user as above and returns empty.
std::vector<std::size_t> FindSelectedTasks(AppContext& ctx, const std::vector<int>& rows);

// Rewrites each of `rows` from the task at the same place of `positions`.
void RewriteRows(AppContext& ctx, const std::vector<int>& rows, const std::vector<std::size_t>& positions);

// Moves the rows as MoveTasks(positions, before) moved their tasks (`back`: as Undo took that
// back), at a cost in proportion to the rows between and not to their texts; for the rows shown
// under "All" without a find text, where row and task positions agree.
void MoveTaskRows(AppContext& ctx, std::span<const std::uint32_t> positions, std::size_t before, bool back);

// Rows may be dragged to move their tasks only where the rows are the document's order.
bool RowsShowDocumentOrder(AppContext& ctx);

// Text of status field 0: the path, with "[*] " in front while modified.
std::string StatusPathText(const RuruDocument& doc);

} // namespace ruru
