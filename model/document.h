// The one open to-do list: its records, the cursor lists the commands rely on, and the
// look-up that ties a list-view row back to its task by the row's texts alone.
#pragma once

#include "model/cursor_list.h"
#include "model/records.h"
#include "model/task_list.h"
#include "model/undo_history.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ruru {

inline constexpr const char* kUnnamed = "Unnamed";
inline constexpr const char* kFileHeader = "ruru v0.1";
inline constexpr const char* kAllCategories = "All";

struct RuruDocument {
    std::string header; // first line of the file
    std::string projectName;
    std::string path = kUnnamed; // "Unnamed" while the document has no file
    std::string folder;          // folder part, with trailing separator, of the file last loaded
    bool modified = false;
    TaskList tasks;
    CursorList<Category> categories;
    std::string filterText; // category filter last taken from the category box
    std::int32_t taskCounter = 0;
    std::string rowText; // columns 0..3 of the row FindSelectedTask last captured
    std::string rowCategory;
    std::string rowPriority;
    std::string rowNotes;
    UndoHistory history; // records nothing until the window turns it on
};

// The four texts of a list-view row that identify its task.
struct RowTexts {
    std::string text;
    std::string category;
    std::string priority;
    std::string notes;
};

// Empties both lists and resets both cursors; the caller sets the remaining fields.
void ClearDocument(RuruDocument& doc);

// Puts the task cursor on the first task whose text, category, priority and notes equal the
// row's texts. rowPosition is 0-based, -1 for no current row; with -1 (or rowTexts null) the
// texts captured by the previous call are used. Sets taskCounter to rowPosition either way.
// Returns false when no task matches: the cursor is then on the last task, not the row's.
bool FindSelectedTask(RuruDocument& doc, int rowPosition, const RowTexts* rowTexts);

// The tasks behind several rows, by the same texts: a row's task is the first task with its
// texts that no earlier row took, so rows of twin tasks find one twin each. Positions in the
// order of `rows`; empty when a row has no task left. Touches no cursor.
std::vector<std::size_t> FindRowTasks(const RuruDocument& doc, const std::vector<RowTexts>& rows);

} // namespace ruru
