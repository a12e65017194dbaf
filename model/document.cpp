#include "model/document.h"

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

} // namespace ruru
