// The sorts must reproduce one particular unstable quicksort order exactly, yet stay fast on
// the inputs where that quicksort is quadratic. So the engine works on folded-key ranks and
// a permutation only, and leaves moving the records themselves to the caller.
#pragma once

#include "model/document.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ruru {

enum class SortDirection {
    Ascending,  // a record whose folded key is <= the pivot's goes to the pivot's left
    Descending, // a record whose folded key is >= the pivot's goes to the pivot's left
};

// The order in which the list's quicksort leaves these records, by task text or category
// name: result[i] is the index of the record that ends at position i. Fewer than two records
// give the identity. A list of 2^32 or more records cannot be sorted: the result is empty.
std::vector<std::uint32_t> SortRange(std::span<const Task> tasks, SortDirection rule);
std::vector<std::uint32_t> SortRange(std::span<const Category> categories, SortDirection rule);

// The same order on keys that are already ranks (equal keys, equal ranks; a smaller rank is
// a smaller key). Exposed so that tests and benchmarks can drive the engine without texts.
std::vector<std::uint32_t> SortRanks(std::span<const std::uint32_t> ranks, SortDirection rule);

} // namespace ruru
