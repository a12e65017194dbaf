/*
 * Matches list-view rows to tasks by comparing four texts. The single look-up walks the task
 * list's own cursor and leaves it on the match, and it saves the row's texts in the document so
 * that a later call can do without them. The look-up for several rows reads the tasks directly and
 * returns positions instead.
 */
#include "model/document.h"

#include <string_view>
#include <unordered_map>

namespace ruru {

void ClearDocument(RuruDocument& doc)
{
    doc.tasks.Clear();
    doc.categories.Clear();
}

bool FindSelectedTask(RuruDocument& doc, int rowPosition, const RowTexts* rowTexts)
{
    if (rowPosition != -1 && rowTexts != nullptr) {
        doc.rowText = rowTexts->text;
        doc.rowCategory = rowTexts->category;
        doc.rowPriority = rowTexts->priority;
        doc.rowNotes = rowTexts->notes;
    }
    doc.taskCounter = rowPosition;
    auto& tasks = doc.tasks;
    tasks.Reset();
    while (tasks.Next()) {
        // Next succeeded, so the cursor is on an element.
        const Task& task = tasks[static_cast<std::size_t>(tasks.Cursor())];
        if (task.text == doc.rowText && task.category == doc.rowCategory &&
            task.priority == doc.rowPriority && task.notes == doc.rowNotes)
            return true;
    }
    return false;
}

std::vector<std::size_t> FindRowTasks(const RuruDocument& doc, const std::vector<RowTexts>& rows)
{
    // One pass over the tasks for any number of rows: rows wait under their text, in order.
    std::unordered_map<std::string_view, std::vector<std::size_t>> waiting;
    // The map's keys view the strings inside `rows`, so `rows` must not change while it is in use.
    // Rows are queued by rising index, so the earlier of two equal rows is served first.
    for (std::size_t row = 0; row < rows.size(); ++row)
        waiting[rows[row].text].push_back(row);
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> positions(rows.size(), kNone);
    std::size_t found = 0;
    const std::vector<Task>& tasks = doc.tasks.Items();
    for (std::size_t at = 0; at < tasks.size() && found < rows.size(); ++at) {
        const Task& task = tasks[at];
        const auto entry = waiting.find(task.text);
        if (entry == waiting.end())
            continue;
        auto& pending = entry->second;
        for (auto row = pending.begin(); row != pending.end(); ++row) {
            const RowTexts& texts = rows[*row];
            if (task.category == texts.category && task.priority == texts.priority &&
                task.notes == texts.notes) {
                // With equal rows 0 and 1 and twin tasks at 3 and 7, row 0 gets 3 and row 1 gets
                // 7. The erase invalidates `row`, so the loop must end here.
                positions[*row] = at;
                ++found;
                pending.erase(row);
                break;
            }
        }
    }
    if (found < rows.size())
        return {};
    return positions;
}

} // namespace ruru
