// Keys are folded once into one buffer and turned into dense ranks, so the quicksort itself
// compares integers. The quicksort is simulated on (rank, source) pairs with an explicit
// stack. Its costly case, a partition in which every record goes left, is recognised from
// the range's maximum rank and how often it occurs (both gathered by the previous scan) and
// then done as the three moves it amounts to, so equal keys cost O(1) per partition.
#include "model/sort_range.h"

#include "model/text_rules.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace ruru {
namespace {

struct Entry {
    std::uint32_t rank;
    std::uint32_t source; // index of the record in the list before the sort
};

// Largest rank of a set of records and how many records carry it (count 0: empty set).
struct MaxStats {
    std::uint32_t max = 0;
    std::size_t count = 0;

    void Add(std::uint32_t rank)
    {
        if (count == 0 || rank > max) {
            max = rank;
            count = 1;
        } else if (rank == max) {
            ++count;
        }
    }
};

// An inclusive range of positions still to be sorted, with the MaxStats of its records.
struct Range {
    std::size_t first;
    std::size_t last;
    MaxStats top;
};

MaxStats Scan(const std::vector<Entry>& entries, std::size_t first, std::size_t last)
{
    MaxStats stats;
    for (std::size_t at = first; at <= last; ++at)
        stats.Add(entries[at].rank);
    return stats;
}

// The pivot's position: the middle from four records on, else the first record.
std::size_t PivotPosition(std::size_t first, std::size_t count)
{
    return count >= 4 ? first + count / 2 : first;
}

// The hole walk of one partition (ascending rule on ranks). Returns where the pivot lands and
// gathers the MaxStats of the records that went left and right of it.
std::size_t Partition(std::vector<Entry>& entries, std::size_t first, std::size_t last, MaxStats& left,
                      MaxStats& right)
{
    const std::size_t middle = PivotPosition(first, last - first + 1);
    const Entry pivot = entries[middle];
    entries[middle] = entries[first];
    std::size_t l = first;
    std::size_t r = last;
    bool holeLeft = true;
    while (l != r) {
        if (holeLeft) {
            if (entries[r].rank <= pivot.rank) {
                entries[l] = entries[r];
                holeLeft = false;
                left.Add(entries[l].rank);
            } else {
                right.Add(entries[r].rank);
            }
        } else {
            if (entries[l].rank > pivot.rank) {
                entries[r] = entries[l];
                holeLeft = true;
                right.Add(entries[r].rank);
            } else {
                left.Add(entries[l].rank);
            }
        }
        if (holeLeft)
            --r;
        else
            ++l;
    }
    entries[l] = pivot;
    return l;
}

// A partition in which every record answers 1: the last record goes to the first place, the
// first to the pivot's place and the pivot to the last place; nothing else moves.
void AllLeftPartition(std::vector<Entry>& entries, std::size_t first, std::size_t last)
{
    const std::size_t middle = PivotPosition(first, last - first + 1);
    const Entry pivot = entries[middle];
    entries[middle] = entries[first];
    entries[first] = entries[last];
    entries[last] = pivot;
}

void SortEntries(std::vector<Entry>& entries)
{
    if (entries.size() < 2)
        return;
    std::vector<Range> pending;
    pending.push_back({0, entries.size() - 1, Scan(entries, 0, entries.size() - 1)});
    while (!pending.empty()) {
        Range range = pending.back();
        pending.pop_back();
        while (range.last > range.first) {
            const std::size_t count = range.last - range.first + 1;
            const std::size_t middle = PivotPosition(range.first, count);
            if (entries[middle].rank == range.top.max) {
                AllLeftPartition(entries, range.first, range.last);
                --range.last;
                if (--range.top.count == 0 && range.last > range.first)
                    range.top = Scan(entries, range.first, range.last);
                continue;
            }
            MaxStats left;
            MaxStats right;
            const std::size_t pivotAt = Partition(entries, range.first, range.last, left, right);
            // Both sides are sorted independently; keep the smaller one in hand so the stack
            // stays logarithmic.
            const Range leftRange{range.first, pivotAt - 1, left};
            const Range rightRange{pivotAt + 1, range.last, right};
            const std::size_t leftCount = pivotAt - range.first;
            const std::size_t rightCount = range.last - pivotAt;
            if (leftCount < 2 && rightCount < 2)
                break;
            if (leftCount < 2) {
                range = rightRange;
            } else if (rightCount < 2) {
                range = leftRange;
            } else if (leftCount < rightCount) {
                pending.push_back(rightRange);
                range = leftRange;
            } else {
                pending.push_back(leftRange);
                range = rightRange;
            }
        }
    }
}

// Big-endian first eight bytes: comparing these orders most keys without touching the rest.
std::uint64_t Prefix(std::string_view folded)
{
    std::uint64_t prefix = 0;
    const std::size_t take = std::min<std::size_t>(folded.size(), 8);
    for (std::size_t at = 0; at < 8; ++at) {
        prefix <<= 8U;
        if (at < take)
            prefix |= static_cast<unsigned char>(folded[at]);
    }
    return prefix;
}

std::vector<std::uint32_t> FoldedRanks(std::span<const std::string_view> keys)
{
    std::size_t total = 0;
    for (const std::string_view key : keys)
        total += key.size();
    std::string folded;
    folded.resize(total);
    std::vector<std::size_t> starts(keys.size() + 1);
    std::size_t at = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        starts[i] = at;
        for (const char c : keys[i])
            folded[at++] = static_cast<char>(FoldByte(static_cast<unsigned char>(c)));
    }
    starts[keys.size()] = at;
    const auto view = [&](std::uint32_t i) {
        return std::string_view(folded).substr(starts[i], starts[i + 1] - starts[i]);
    };

    struct Slot {
        std::uint64_t prefix;
        std::uint32_t index;
    };
    std::vector<Slot> slots(keys.size());
    for (std::uint32_t i = 0; i < slots.size(); ++i)
        slots[i] = {Prefix(view(i)), i};
    // string_view compares bytes as unsigned values, shorter first on a common start.
    const auto less = [&](const Slot& a, const Slot& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const std::string_view x = view(a.index);
        const std::string_view y = view(b.index);
        if (x.size() >= 8 && y.size() >= 8)
            return x.substr(8) < y.substr(8);
        return x < y;
    };
    std::sort(slots.begin(), slots.end(), less);

    std::vector<std::uint32_t> ranks(keys.size());
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (i > 0 && less(slots[i - 1], slots[i]))
            ++rank;
        ranks[slots[i].index] = rank;
    }
    return ranks;
}

} // namespace

std::vector<std::uint32_t> SortRanks(std::span<const std::uint32_t> ranks, SortRule rule)
{
    if (ranks.size() > std::numeric_limits<std::uint32_t>::max())
        return {};
    std::vector<Entry> entries(ranks.size());
    // The descending rule is the ascending one on mirrored ranks.
    const std::uint32_t mirror = rule == SortRule::Descending ? std::numeric_limits<std::uint32_t>::max() : 0;
    for (std::uint32_t i = 0; i < entries.size(); ++i)
        entries[i] = {rule == SortRule::Descending ? mirror - ranks[i] : ranks[i], i};
    SortEntries(entries);
    std::vector<std::uint32_t> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].source;
    return order;
}

std::vector<std::uint32_t> SortRange(std::span<const std::string_view> keys, SortRule rule)
{
    if (keys.size() > std::numeric_limits<std::uint32_t>::max())
        return {};
    const std::vector<std::uint32_t> ranks = FoldedRanks(keys);
    return SortRanks(ranks, rule);
}

} // namespace ruru
