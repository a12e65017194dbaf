// The two sort commands of the document: tasks by text, categories by name, each in the
// order of the one list quicksort (see sort_range.h), ascending or descending.
#pragma once

#include "model/document.h"
#include "model/sort_range.h"

namespace ruru {

// Sorts tasks by text. With two or more tasks the task cursor ends on the last task. Sets
// modified to 1 in every case.
void SortTasks(RuruDocument& doc, SortDirection direction);

// Sorts categories by name. The cursor ends on the last category (where the category box
// refill leaves it). Sets modified to 1 in every case. Refilling the category box is the
// caller's job.
void SortCategories(RuruDocument& doc, SortDirection direction);

} // namespace ruru
