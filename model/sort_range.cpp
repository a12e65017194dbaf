// Keys become dense ranks of their folded form, so the quicksort itself compares integers;
// it is simulated on (rank, source) pairs with an explicit stack. Its costly case, a
// partition in which every record goes left (the pivot holds the range's largest rank), is
// recognised from that rank and how often the range holds it, both gathered by the previous
// scan, and done as the three moves it amounts to: equal keys cost O(1) per partition. Every
// other partition is the literal hole walk, and leaves both sides with fewer distinct keys,
// so d distinct keys cost O(n d) at worst, and never more than twice the literal work.
#include "model/sort_range.h"

#include "model/text_rules.h"

#include <algorithm>
#include <limits>
#include <string_view>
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

// One step of the ranking: eight folded bytes of a key from some offset on, big-endian, and
// how many of them the key has (9: the key goes on beyond them). Ordering by both orders the
// keys by those bytes, a key that ends first being the smaller.
struct Slot {
    std::uint64_t chunk;
    std::uint32_t index;
    std::uint32_t available;
};

bool SlotLess(const Slot& a, const Slot& b)
{
    return a.chunk != b.chunk ? a.chunk < b.chunk : a.available < b.available;
}

bool SlotEqual(const Slot& a, const Slot& b)
{
    return a.chunk == b.chunk && a.available == b.available;
}

// Folds the bytes as it reads them: each byte of a key is read at most once per sort.
void FillChunk(Slot& slot, std::string_view key, std::size_t offset)
{
    const std::size_t available = std::min<std::size_t>(key.size() - offset, 9);
    std::uint64_t chunk = 0;
    for (std::size_t at = 0; at < 8; ++at) {
        chunk <<= 8U;
        if (at < available)
            chunk |= FoldByte(static_cast<unsigned char>(key[offset + at]));
    }
    slot.chunk = chunk;
    slot.available = static_cast<std::uint32_t>(available);
}

// The records as (rank, source) pairs in list order, ranks dense in folded-key order (mirrored
// for the descending rule). Sorts eight folded bytes at a time, most significant first, so
// keys that are equal or share their start never cost a byte-wise comparison, and keeps
// no folded copy of the texts.
template <typename Record, typename KeyOf>
std::vector<Entry> RankedEntries(std::span<const Record> records, KeyOf keyOf, SortDirection rule)
{
    const std::size_t count = records.size();
    std::vector<Slot> slots(count);
    for (std::uint32_t i = 0; i < count; ++i)
        slots[i].index = i;
    // newKey[i]: the key at sorted position i differs from the one before it.
    std::vector<char> newKey(count, 0);
    struct Run {
        std::size_t first;
        std::size_t end; // exclusive
        std::size_t offset;
    };
    std::vector<Run> runs{{0, count, 0}};
    while (!runs.empty()) {
        const Run run = runs.back();
        runs.pop_back();
        const auto first = slots.begin() + static_cast<std::ptrdiff_t>(run.first);
        const auto end = slots.begin() + static_cast<std::ptrdiff_t>(run.end);
        // After the first pass the records are visited in key order, far apart in memory:
        // fetch each record, and then its text, a few steps ahead.
        constexpr std::size_t kRecordAhead = 16;
        constexpr std::size_t kTextAhead = 8;
        for (std::size_t i = run.first; i < run.end; ++i) {
            if (i + kRecordAhead < run.end)
                __builtin_prefetch(&records[slots[i + kRecordAhead].index]);
            if (i + kTextAhead < run.end)
                __builtin_prefetch(keyOf(records[slots[i + kTextAhead].index]).data());
            FillChunk(slots[i], keyOf(records[slots[i].index]), run.offset);
        }
        const bool allEqual =
            std::all_of(first, end, [&](const Slot& slot) { return SlotEqual(slot, *first); });
        if (!allEqual)
            std::sort(first, end, SlotLess);
        std::size_t same = run.first;
        for (std::size_t i = run.first + 1; i <= run.end; ++i) {
            if (i < run.end && SlotEqual(slots[i], slots[same]))
                continue;
            if (i < run.end)
                newKey[i] = 1;
            if (i - same > 1 && slots[same].available == 9)
                runs.push_back({same, i, run.offset + 8});
            same = i;
        }
    }

    std::uint32_t distinct = 0;
    for (std::size_t i = 1; i < count; ++i)
        distinct += static_cast<std::uint32_t>(newKey[i]);
    std::vector<Entry> entries(count);
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < count; ++i) {
        rank += static_cast<std::uint32_t>(newKey[i]);
        const std::uint32_t source = slots[i].index;
        // The descending rule is the ascending one on mirrored ranks.
        entries[source] = {rule == SortDirection::Descending ? distinct - rank : rank, source};
    }
    return entries;
}

std::vector<std::uint32_t> OrderOf(std::vector<Entry>& entries)
{
    SortEntries(entries);
    std::vector<std::uint32_t> order(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        order[i] = entries[i].source;
    return order;
}

template <typename Record, typename KeyOf>
std::vector<std::uint32_t> SortRecords(std::span<const Record> records, SortDirection rule, KeyOf keyOf)
{
    if (records.size() > std::numeric_limits<std::uint32_t>::max())
        return {};
    std::vector<Entry> entries = RankedEntries(records, keyOf, rule);
    return OrderOf(entries);
}

} // namespace

std::vector<std::uint32_t> SortRanks(std::span<const std::uint32_t> ranks, SortDirection rule)
{
    if (ranks.size() > std::numeric_limits<std::uint32_t>::max())
        return {};
    std::vector<Entry> entries(ranks.size());
    const std::uint32_t mirror = std::numeric_limits<std::uint32_t>::max();
    for (std::uint32_t i = 0; i < entries.size(); ++i)
        entries[i] = {rule == SortDirection::Descending ? mirror - ranks[i] : ranks[i], i};
    return OrderOf(entries);
}

std::vector<std::uint32_t> SortRange(std::span<const Task> tasks, SortDirection rule)
{
    return SortRecords(tasks, rule, [](const Task& task) { return std::string_view(task.text); });
}

std::vector<std::uint32_t> SortRange(std::span<const Category> categories, SortDirection rule)
{
    return SortRecords(categories, rule,
                       [](const Category& category) { return std::string_view(category.name); });
}

} // namespace ruru
