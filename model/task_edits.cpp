/*
 * Numbers, edits, marks and deletes tasks by handing each change to the document's TaskList, then
 * sets the document's modified flag.
 */
#include "model/task_edits.h"

#include <algorithm>
#include <utility>

namespace ruru {

std::size_t AddNumberedTask(RuruDocument& doc, Task task)
{
    task.index = ++doc.taskCounter;
    doc.tasks.Add(std::move(task));
    doc.modified = 1;
    return static_cast<std::size_t>(doc.tasks.Cursor());
}

void EditTask(RuruDocument& doc, std::size_t position, const Task& fields)
{
    doc.tasks.EditAt(position, [&fields](Task& task) {
        // Assigning fields replaces the whole record, index included, so the old index is saved
        // first.
        const std::int32_t index = task.index;
        task = fields;
        task.index = index;
    });
    doc.modified = 1;
}

void SetTaskCompleted(RuruDocument& doc, std::size_t position, std::int8_t value)
{
    doc.tasks.EditAt(position, [value](Task& task) { task.completed = value; });
    doc.modified = 1;
}

void DeleteTasks(RuruDocument& doc, std::vector<std::size_t> positions)
{
    // DeleteAt needs ascending positions without repeats, and unique drops only neighbouring
    // repeats: 4, 1, 4 becomes 1, 4.
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    doc.tasks.DeleteAt(positions);
    doc.modified = 1;
}

} // namespace ruru
