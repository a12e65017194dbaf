// The sums are kept in single precision on purpose: the points the user sees are those of
// the original program, rounding included, once a project is large enough to round.
#include "model/completion.h"

#include "model/text_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ruru {

std::int32_t TaskPoints(std::string_view priority)
{
    if (priority.empty() || priority == "-")
        return 2;
    return ParseNumber(priority);
}

CompletionReport CalculateProjectCompletion(const RuruDocument& doc)
{
    CompletionReport report;
    report.title = kCompletionTitle;
    if (doc.tasks.Empty()) {
        report.text = kNoTasksText;
        return report;
    }
    report.hasTasks = true;
    float completed = 0;
    float total = 0;
    for (const Task& task : doc.tasks.items) {
        const auto points = static_cast<float>(TaskPoints(task.priority));
        total += points;
        if (task.completed != 0)
            completed += points;
    }
    // Rounded to single precision once, from the exact quotient. A zero total has no share
    // to show: it reads 0.00 (as does -0, which would print with a sign).
    float percentage = 0;
    if (total != 0) {
        percentage = static_cast<float>(static_cast<double>(completed) / static_cast<double>(total) * 100.0);
        if (!std::isfinite(percentage) || percentage == 0)
            percentage = 0;
    }
    report.completedPoints = completed;
    report.totalPoints = total;
    report.percentage = percentage;

    char buffer[256];
    const int length = std::snprintf(buffer, sizeof buffer,
                                     "Project is %.2f percent completed.\nYou have completed %.0f priority "
                                     "points of total %.0f.",
                                     static_cast<double>(percentage), static_cast<double>(completed),
                                     static_cast<double>(total));
    if (length > 0)
        report.text.assign(buffer,
                           static_cast<std::size_t>(std::min(length, static_cast<int>(sizeof buffer) - 1)));
    return report;
}

} // namespace ruru
