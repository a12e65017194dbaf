// Which elements of two sequences stay when one becomes the other: a longest common
// subsequence of their keys, by Myers's O(ND) difference algorithm in linear space. Lists that
// differ in a few places cost little more than a pass over them. Where a piece differs too
// much for that search (a sorted list, thousands of scattered changes), the keys that occur
// once on each side are paired first, in their longest common order, and the pieces between
// them compared alone; the result may then fall short of the longest, but the cost stays near
// n log n.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace ruru {

inline constexpr std::uint32_t kNoPartner = std::numeric_limits<std::uint32_t>::max();

// Per element of `a`: the position of its partner in `b`, or kNoPartner. Partners are equal
// keys and rise with the position in `a`. Deterministic.
std::vector<std::uint32_t> MatchSequences(std::span<const std::uint64_t> a, std::span<const std::uint64_t> b);

} // namespace ruru
