// Moving records into a computed order: each record is moved exactly once, along the cycles
// of the order, and never copied.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace ruru {

template <typename T> void PrefetchRecord(const T& record)
{
    const auto* bytes = reinterpret_cast<const char*>(&record);
    for (std::size_t line = 0; line < sizeof(T); line += 64)
        __builtin_prefetch(bytes + line);
    __builtin_prefetch(bytes + sizeof(T) - 1);
}

// Puts items[order[i]] at position i (items: a vector or a span of part of one). order is consumed: a
// finished position is marked by pointing at itself. A cycle jumps across the list, so a probe walks a few
// steps ahead of the moves and fetches the records they will need.
template <typename Items> void ApplyOrder(Items&& items, std::vector<std::uint32_t>& order)
{
    constexpr int kAhead = 6;
    for (std::uint32_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        std::uint32_t probe = start;
        for (int step = 0; step < kAhead && order[probe] != start; ++step) {
            probe = order[probe];
            PrefetchRecord(items[probe]);
        }
        auto held = std::move(items[start]);
        std::uint32_t at = start;
        while (order[at] != start) {
            if (order[probe] != start) {
                probe = order[probe];
                PrefetchRecord(items[probe]);
            }
            const std::uint32_t from = order[at];
            items[at] = std::move(items[from]);
            order[at] = at;
            at = from;
        }
        items[at] = std::move(held);
        order[at] = at;
    }
}

} // namespace ruru
