// The sums are kept in single precision on purpose: a project large enough to round shows
// the same points it always has.
#include "model/completion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <span>

namespace ruru {

namespace {

struct PointSums {
    float completed = 0;
    float total = 0;
};

// Single-precision sums in list order. While every partial sum is a whole number of at most
// 2^24 in size, float addition is exact in any order, so integer sums give the same floats
// without waiting on one float addition after another; only larger projects pay for that
// chain.
PointSums SumPoints(std::span<const std::int32_t> points, std::span<const std::int8_t> completed)
{
    constexpr std::int64_t kExactInFloat = std::int64_t{1} << 24;
    std::int64_t total = 0;
    std::int64_t done = 0;
    std::int64_t magnitude = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::int64_t value = points[i];
        total += value;
        magnitude += value < 0 ? -value : value;
        // A mask, not a branch: completed flags follow no pattern the processor could predict.
        done += value & -static_cast<std::int64_t>(completed[i] != 0);
    }
    if (magnitude <= kExactInFloat)
        return {static_cast<float>(done), static_cast<float>(total)};
    PointSums sums;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto value = static_cast<float>(points[i]);
        sums.total += value;
        if (completed[i] != 0)
            sums.completed += value;
    }
    return sums;
}

} // namespace

CompletionReport CalculateProjectCompletion(const RuruDocument& doc)
{
    CompletionReport report;
    report.title = kCompletionTitle;
    if (doc.tasks.Empty()) {
        report.text = kNoTasksText;
        return report;
    }
    report.hasTasks = true;
    const auto [completed, total] = SumPoints(doc.tasks.Points(), doc.tasks.CompletedFlags());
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
