// The changes to tasks that both the program's commands and `ruru` make, so a task added,
// marked or removed from a terminal ends up exactly as the program's own command leaves it.
#pragma once

#include "model/document.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ruru {

// The Add Task dialog's "Add": inserts `task` after the task cursor (at the front when on
// none; after a load or a rebuild that is the end), numbers it from taskCounter (increased by
// one, then stored as its index) and sets modified. Returns the new task's position (0-based).
std::size_t AddNumberedTask(RuruDocument& doc, Task task);

// The Edit Task dialog's "Ok": the task at `position` takes text, category, priority, notes,
// externalFile and completed from `fields`; its index stays. Sets modified.
void EditTask(RuruDocument& doc, std::size_t position, const Task& fields);

// Sets completed of the task at `position` to `value` (1 done, 0 not done) and sets modified.
void SetTaskCompleted(RuruDocument& doc, std::size_t position, std::int8_t value);

// Removes the tasks at `positions` (0-based, any order, repeats allowed; each must be below
// the task count) in one pass, leaving the others in their order, and sets modified. The task
// cursor ends on the last task (none when the list became empty), as after a rebuild.
void DeleteTasks(RuruDocument& doc, std::vector<std::size_t> positions);

} // namespace ruru
