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

// How many tasks are looked at between two checks for a stop request.
constexpr std::size_t kStopCheckEvery = 4096;

struct RowFilter {
    const std::string* category = nullptr;
    const FindText* find = nullptr;
    std::stop_token stop;
};

bool Shown(const Task& task, const RowFilter& filter)
{
    return (filter.category == nullptr || task.category == *filter.category) &&
           (filter.find == nullptr || TaskMatches(task, *filter.find));
}

platform::ListRows PackRange(const std::vector<Task>& tasks, std::size_t begin, std::size_t end,
                             const RowFilter& filter)
{
    platform::ListRows rows;
    HeapGrowthAdvice heap;
    for (std::size_t at = begin; at < end; ++at) {
        if ((at - begin) % kStopCheckEvery == 0 && filter.stop.stop_requested())
            break;
        if (!Shown(tasks[at], filter))
            continue;
        heap.Tick();
        for (const std::string_view cell : TaskRowCells(tasks[at]))
            rows.AddCell(cell);
    }
    return rows;
}

// The task position before which about half of the shown rows lie, in whole blocks; 0 when
// the list is not worth splitting.
std::size_t SplitPoint(const std::vector<Task>& tasks, const RowFilter& filter)
{
    // Finding is the costly part of a found list's rows; counting them first would double it.
    if (tasks.size() < kSplitFrom || filter.find != nullptr)
        return 0;
    std::size_t shown = tasks.size();
    if (filter.category != nullptr)
        shown = static_cast<std::size_t>(
            std::count_if(tasks.begin(), tasks.end(), [&](const Task& task) { return Shown(task, filter); }));
    const std::size_t firstRows = shown / 2 / kRowsPerWholeBlocks * kRowsPerWholeBlocks;
    if (shown < kSplitFrom || firstRows == 0)
        return 0;
    std::size_t counted = 0;
    for (std::size_t at = 0; at < tasks.size(); ++at) {
        if (Shown(tasks[at], filter) && ++counted == firstRows)
            return at + 1;
    }
    return 0;
}

} // namespace

platform::ListRows PackTaskRows(const std::vector<Task>& tasks, const std::string* category,
                                const FindText* find, std::stop_token stop)
{
    const RowFilter filter{category, find != nullptr && !find->folded.empty() ? find : nullptr,
                           std::move(stop)};
    const std::size_t split = SplitPoint(tasks, filter);
    if (split == 0)
        return PackRange(tasks, 0, tasks.size(), filter);
    // Packed here when the result is taken, should no thread be available.
    auto later = std::async(std::launch::async | std::launch::deferred, [&tasks, split, &filter] {
        return PackRange(tasks, split, tasks.size(), filter);
    });
    platform::ListRows rows = PackRange(tasks, 0, split, filter);
    rows.Append(later.get());
    return rows;
}

} // namespace ruru
