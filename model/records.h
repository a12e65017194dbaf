// The two kinds of record a to-do list holds.
#pragma once

#include <cstdint>
#include <string>

namespace ruru {

// Every field has an initialiser, so a task can be written with only the fields it needs.
struct Task {
    std::string text{};
    std::string notes{};
    std::string category{};     // a copy of the category's name; may name no category
    std::string priority{};     // "1".."5" as the dialogs write it; any text from a file
    std::string externalFile{}; // empty for none
    std::int32_t index = 0;     // creation number; never used to find a task
    // Beside index, so the record has no padding hole: 8 bytes less per task.
    std::int8_t completed = 0; // 1 = completed; any other value reads as not completed
};

struct Category {
    std::string name;
};

} // namespace ruru
