// How far the project is done, weighted by priority points. Only the arithmetic and the
// message are built here; showing the message box is the GUI's part.
#pragma once

#include "model/document.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ruru {

inline constexpr const char* kCompletionTitle = "Project Completion";
inline constexpr const char* kNoTasksText = "There are no tasks in the file!";

struct CompletionReport {
    bool hasTasks = false;
    std::string title; // message box title
    std::string text;  // message box text; lines joined by a single line feed
    float completedPoints = 0;
    float totalPoints = 0;
    float percentage = 0; // 0 when totalPoints is 0
};

// One pass over the tasks' points and flags (the category filter plays no part); changes
// nothing.
CompletionReport CalculateProjectCompletion(const RuruDocument& doc);

} // namespace ruru
