/*
 * Turns tasks into packed list rows, either straight from the task list or through a search that
 * first collects the matching positions and then packs those. PackTaskRows hands over to
 * FindTaskRows when there is a find text; otherwise it tests the category while packing. Long work
 * is split in two with BothAtOnce, and the second half is joined after the first, which keeps list
 * order. Both halves read the same tasks by reference and fill containers of their own, so the
 * tasks must not change until the call returns.
 */
#include "view/task_rows.h"

#include "model/both_at_once.h"
#include "model/text_rules.h"
#include "storage/large_pages.h"

#include <algorithm>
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

bool InCategory(const Task& task, const std::string* category)
{
    return category == nullptr || task.category == *category;
}

void AddRow(platform::ListRows& rows, const Task& task, HeapGrowthAdvice& heap)
{
    heap.Tick();
    for (const std::string_view cell : TaskRowCells(task))
        rows.AddCell(cell);
}

platform::ListRows PackRange(const std::vector<Task>& tasks, std::size_t begin, std::size_t end,
                             const std::string* category, const std::stop_token& stop)
{
    platform::ListRows rows;
    HeapGrowthAdvice heap;
    for (std::size_t at = begin; at < end; ++at) {
        // The distance from `begin` is tested, not `at`, so each half checks at its own first
        // task: a stop requested beforehand yields no rows at all. Nothing in the result marks an
        // early end; a caller that passes a token has to ask it.
        if ((at - begin) % kStopCheckEvery == 0 && stop.stop_requested())
            break;
        if (InCategory(tasks[at], category))
            AddRow(rows, tasks[at], heap);
    }
    return rows;
}

// The task position before which about half of the shown rows lie, in whole blocks; 0 when
// the list is not worth splitting.
std::size_t SplitPoint(const std::vector<Task>& tasks, const std::string* category)
{
    // Spares short lists the counting pass. The shown count is tested again below, since a
    // category may leave few rows of a long list.
    if (tasks.size() < kSplitFrom)
        return 0;
    std::size_t shown = tasks.size();
    if (category != nullptr)
        shown = static_cast<std::size_t>(std::count_if(
            tasks.begin(), tasks.end(), [&](const Task& task) { return InCategory(task, category); }));
    // Halved, then rounded down to whole blocks: if 3 rows filled whole blocks, 70,000 shown rows
    // would give 35,000 and then 34,998.
    const std::size_t firstRows = shown / 2 / kRowsPerWholeBlocks * kRowsPerWholeBlocks;
    if (shown < kSplitFrom || firstRows == 0)
        return 0;
    // Rows and task positions differ under a category, so the shown tasks are counted off. The
    // result is one past the task of row `firstRows`, which makes [0, split) hold exactly that
    // many rows.
    std::size_t counted = 0;
    for (std::size_t at = 0; at < tasks.size(); ++at) {
        if (InCategory(tasks[at], category) && ++counted == firstRows)
            return at + 1;
    }
    return 0;
}

// Those of the tasks at `among` (every task when null) in [begin, end) that are shown.
std::vector<std::uint32_t> Matching(const std::vector<Task>& tasks, const std::vector<std::uint32_t>* among,
                                    std::size_t begin, std::size_t end, const std::string* category,
                                    const FindText& find, const std::stop_token& stop)
{
    std::vector<std::uint32_t> found;
    for (std::size_t at = begin; at < end; ++at) {
        if ((at - begin) % kStopCheckEvery == 0 && stop.stop_requested())
            break;
        // With `among`, `at` counts through the candidates and the entry there is the task's
        // position. Ascending candidates therefore give ascending results, which later serve as
        // `among` for a narrower search.
        const std::uint32_t position = among != nullptr ? (*among)[at] : static_cast<std::uint32_t>(at);
        const Task& task = tasks[position];
        if (InCategory(task, category) && TaskMatches(task, find))
            found.push_back(position);
    }
    return found;
}

platform::ListRows PackPositions(const std::vector<Task>& tasks, const std::vector<std::uint32_t>& positions,
                                 std::size_t begin, std::size_t end, const std::stop_token& stop)
{
    platform::ListRows rows;
    HeapGrowthAdvice heap;
    for (std::size_t at = begin; at < end; ++at) {
        if ((at - begin) % kStopCheckEvery == 0 && stop.stop_requested())
            break;
        AddRow(rows, tasks[positions[at]], heap);
    }
    return rows;
}

} // namespace

platform::ListRows PackTaskRows(const std::vector<Task>& tasks, const std::string* category,
                                const FindText* find, std::stop_token stop)
{
    // An empty find text takes the plain path below, which needs no list of positions.
    if (find != nullptr && !find->folded.empty())
        return FindTaskRows(tasks, category, *find, nullptr, std::move(stop)).rows;
    const std::size_t split = SplitPoint(tasks, category);
    if (split == 0)
        return PackRange(tasks, 0, tasks.size(), category, stop);
    auto halves = BothAtOnce([&] { return PackRange(tasks, 0, split, category, stop); },
                             [&] { return PackRange(tasks, split, tasks.size(), category, stop); });
    halves.first.Append(std::move(halves.second));
    return std::move(halves.first);
}

FoundRows FindTaskRows(const std::vector<Task>& tasks, const std::string* category, const FindText& find,
                       const std::vector<std::uint32_t>* among, std::stop_token stop)
{
    FoundRows found;
    const std::size_t candidates = among != nullptr ? among->size() : tasks.size();
    const auto matching = [&](std::size_t begin, std::size_t end) {
        return Matching(tasks, among, begin, end, category, find, stop);
    };
    // Positions need no block boundary, so the candidates are cut at the plain middle: 70,001
    // become 35,000 and 35,001.
    if (candidates < kSplitFrom) {
        found.positions = matching(0, candidates);
    } else {
        auto halves = BothAtOnce([&] { return matching(0, candidates / 2); },
                                 [&] { return matching(candidates / 2, candidates); });
        found.positions = std::move(halves.first);
        found.positions.insert(found.positions.end(), halves.second.begin(), halves.second.end());
    }
    const std::size_t shown = found.positions.size();
    // Splitting is decided anew from the matches: 100,000 candidates with 500 matches are searched
    // in two halves but packed in one. Each match is one row, so `firstRows` indexes the positions
    // directly.
    const std::size_t firstRows = shown / 2 / kRowsPerWholeBlocks * kRowsPerWholeBlocks;
    const auto pack = [&](std::size_t begin, std::size_t end) {
        return PackPositions(tasks, found.positions, begin, end, stop);
    };
    if (shown < kSplitFrom || firstRows == 0) {
        // Without matches the range is empty and so are the rows.
        found.rows = pack(0, shown);
    } else {
        auto halves = BothAtOnce([&] { return pack(0, firstRows); }, [&] { return pack(firstRows, shown); });
        found.rows = std::move(halves.first);
        found.rows.Append(std::move(halves.second));
    }
    return found;
}

} // namespace ruru
