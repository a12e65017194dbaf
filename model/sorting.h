// The two sort commands of the document: tasks by text, categories by name, each in the
// order of the one list quicksort (see sort_range.h), ascending or descending.
#pragma once

#include "model/document.h"

namespace ruru {

inline constexpr int kSortAscending = 1;
inline constexpr int kSortDescending = 2;

// Sorts tasks by text. direction: 1 ascending, 2 descending, any other value sorts nothing.
// With two or more tasks (and a valid direction) the task cursor ends on the last task.
// Sets modified to 1 in every case.
void SortTasks(RuruDocument& doc, int direction);

// Sorts categories by name, same directions. The cursor ends on the last category (where the
// category box refill leaves it). Sets modified to 1 in every case. Refilling the category
// box is the caller's job.
void SortCategories(RuruDocument& doc, int direction);

} // namespace ruru
