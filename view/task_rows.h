// The list view's rows of a task list, packed in one go for a rebuild or a load.
#pragma once

#include "model/records.h"
#include "model/text_find.h"
#include "platform/list_rows.h"

#include <stop_token>
#include <string>
#include <vector>

namespace ruru {

// The rows of the tasks whose category is `*category`, or of every task when it is null, and
// that match `*find` when it is not null. A long list is packed in two halves at once, one on
// another thread. A stop request ends the packing early; the rows are then incomplete.
platform::ListRows PackTaskRows(const std::vector<Task>& tasks, const std::string* category,
                                const FindText* find = nullptr, std::stop_token stop = {});

} // namespace ruru
