#include "view/task_rows.h"

#include "model/text_rules.h"
#include "storage/large_pages.h"

#include <algorithm>
#include <future>
#include <numeric>

namespace ruru {

namespace {

// Below this a second thread costs more than it saves.
constexpr std::size_t kSplitFrom = 65'536;
// The first half must end on a block boundary for its blocks to be kept as packed; this many
// rows fill whole blocks.
constexpr std::size_t kRowsPerWholeBlocks =
    platform::ListRows::kCellsPerBlock /
    std::gcd(platform::ListRows::kCellsPerBlock, std::size_t{kRowColumns});

bool Shown(const Task& task, const std::string* category)
{
    return category == nullptr || task.category == *category;
}

platform::ListRows PackRange(const std::vector<Task>& tasks, std::size_t begin, std::size_t end,
                             const std::string* category)
{
    platform::ListRows rows;
    HeapGrowthAdvice heap;
    for (std::size_t at = begin; at < end; ++at) {
        if (!Shown(tasks[at], category))
            continue;
        heap.Tick();
        for (const std::string_view cell : TaskRowCells(tasks[at]))
            rows.AddCell(cell);
    }
    return rows;
}

// The task position before which about half of the shown rows lie, in whole blocks; 0 when
// the list is not worth splitting.
std::size_t SplitPoint(const std::vector<Task>& tasks, const std::string* category)
{
    if (tasks.size() < kSplitFrom)
        return 0;
    std::size_t shown = tasks.size();
    if (category != nullptr)
        shown = static_cast<std::size_t>(std::count_if(
            tasks.begin(), tasks.end(), [&](const Task& task) { return Shown(task, category); }));
    const std::size_t firstRows = shown / 2 / kRowsPerWholeBlocks * kRowsPerWholeBlocks;
    if (shown < kSplitFrom || firstRows == 0)
        return 0;
    std::size_t counted = 0;
    for (std::size_t at = 0; at < tasks.size(); ++at) {
        if (Shown(tasks[at], category) && ++counted == firstRows)
            return at + 1;
    }
    return 0;
}

} // namespace

platform::ListRows PackTaskRows(const std::vector<Task>& tasks, const std::string* category)
{
    const std::size_t split = SplitPoint(tasks, category);
    if (split == 0)
        return PackRange(tasks, 0, tasks.size(), category);
    // Packed here when the result is taken, should no thread be available.
    auto later = std::async(std::launch::async | std::launch::deferred, [&tasks, split, category] {
        return PackRange(tasks, split, tasks.size(), category);
    });
    platform::ListRows rows = PackRange(tasks, 0, split, category);
    rows.Append(later.get());
    return rows;
}

} // namespace ruru
