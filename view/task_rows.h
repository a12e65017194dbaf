// The list view's rows of a task list, packed in one go for a rebuild or a load.
#pragma once

#include "model/records.h"
#include "platform/list_rows.h"

#include <string>
#include <vector>

namespace ruru {

// The rows of the tasks whose category is `*category`, or of every task when it is null.
// A long list is packed in two halves at once, one on another thread.
platform::ListRows PackTaskRows(const std::vector<Task>& tasks, const std::string* category);

} // namespace ruru
