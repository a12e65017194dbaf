// The rows of `ruru rows`, written the way the list view shows them: the six columns of each
// task separated by a TAB, one line per task.
#pragma once

#include "model/records.h"

#include <cstdio>
#include <string>
#include <vector>

namespace ruru {

// Writes the row of every task whose category is `category` ("All": every task) to `out`.
// False when the output could not be written.
bool WriteTaskRows(const std::vector<Task>& tasks, const std::string& category, std::FILE* out);

} // namespace ruru
