// Moving chosen records of a list together to another place, in place and back. Only the
// records between the first chosen one and the landing place move, each once and in memory
// order, and only the chosen ones pass through a buffer: a drag of the first of a million
// records to the end costs one pass, with no order worked out and no memory beyond the chosen.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace ruru {

// Where the chosen records land: before the record that was at `before` (the end for the
// count), less the chosen ones that stood before it.
inline std::size_t MoveLanding(std::span<const std::uint32_t> positions, std::size_t before)
{
    return before - static_cast<std::size_t>(std::lower_bound(positions.begin(), positions.end(), before) -
                                             positions.begin());
}

// Moves items[positions] (ascending, no repeats, each below the count; before at most the
// count) together, in their order, before the record that was at `before`.
template <typename Items>
void MoveTogether(Items& items, std::span<const std::uint32_t> positions, std::size_t before)
{
    using Item = std::remove_reference_t<decltype(items[0])>;
    if (positions.empty())
        return;
    std::vector<Item> chosen;
    chosen.reserve(positions.size());
    for (const std::uint32_t position : positions)
        chosen.push_back(std::move(items[position]));
    const auto split = std::lower_bound(positions.begin(), positions.end(), before);
    // The others before `before` close up towards the front, those after it towards the back.
    std::size_t to = positions.front();
    for (auto next = positions.begin(); next != split; ++next)
        for (std::size_t from = *next + 1; from < (next + 1 == split ? before : *(next + 1)); ++from)
            items[to++] = std::move(items[from]);
    const std::size_t landing = MoveLanding(positions, before);
    to = static_cast<std::size_t>(positions.back()) + 1;
    for (auto next = positions.end(); next != split; --next)
        for (std::size_t from = *(next - 1);
             from > (next - 1 == split ? before : *(next - 2) + std::size_t{1});)
            items[--to] = std::move(items[--from]);
    for (std::size_t i = 0; i < chosen.size(); ++i)
        items[landing + i] = std::move(chosen[i]);
}

// Takes back MoveTogether(items, positions, before).
template <typename Items>
void MoveApart(Items& items, std::span<const std::uint32_t> positions, std::size_t before)
{
    using Item = std::remove_reference_t<decltype(items[0])>;
    if (positions.empty())
        return;
    const std::size_t landing = MoveLanding(positions, before);
    std::vector<Item> chosen;
    chosen.reserve(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i)
        chosen.push_back(std::move(items[landing + i]));
    const auto split = std::lower_bound(positions.begin(), positions.end(), before);
    // The others spread back from the landing place: those before it from the back, those
    // after it from the front, so none is overwritten before it moved.
    std::size_t from = landing;
    for (auto next = split; next != positions.begin(); --next) {
        const std::size_t position = *(next - 1);
        for (std::size_t to = (next == split ? before : *next); to > position + 1;)
            items[--to] = std::move(items[--from]);
        items[position] = std::move(chosen[static_cast<std::size_t>(next - 1 - positions.begin())]);
    }
    from = landing + positions.size();
    for (auto next = split; next != positions.end(); ++next) {
        const std::size_t position = *next;
        for (std::size_t to = (next == split ? before : *(next - 1) + std::size_t{1}); to < position; ++to)
            items[to] = std::move(items[from++]);
        items[position] = std::move(chosen[static_cast<std::size_t>(next - positions.begin())]);
    }
}

} // namespace ruru
