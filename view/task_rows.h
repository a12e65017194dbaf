// The list view's rows of a task list, packed in one go for a rebuild or a load.
#pragma once

#include "model/records.h"
#include "model/text_find.h"
#include "platform/list_rows.h"

#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

namespace ruru {

// The rows of the tasks whose category is `*category`, or of every task when it is null, and
// that match `*find` when it is not null. A long list is packed in two halves at once, one on
// another thread. A stop request ends the packing early; the rows are then incomplete.
platform::ListRows PackTaskRows(const std::vector<Task>& tasks, const std::string* category,
                                const FindText* find = nullptr, std::stop_token stop = {});

// What a search found: the positions of the shown tasks in list order, and their rows.
struct FoundRows {
    std::vector<std::uint32_t> positions;
    platform::ListRows rows;
};

// The tasks of `*category` (of every category when null) that match `find`, looked for only
// among the tasks at `among` (ascending) when it is not null. A long list is searched and
// packed in two halves at once; the rows come in list order all the same. A stop request
// ends the search early; the result is then incomplete.
FoundRows FindTaskRows(const std::vector<Task>& tasks, const std::string* category, const FindText& find,
                       const std::vector<std::uint32_t>* among = nullptr, std::stop_token stop = {});

} // namespace ruru
