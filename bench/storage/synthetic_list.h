// Realistic to-do lists of any size for benchmarks: everyday task texts, a dozen categories,
// notes on some tasks and attached files on a few, the same list for the same seed.
#pragma once

#include "model/document.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ruru::bench {

// taskCount tasks over 12 categories; about 40 % carry notes, 10 % a file, 30 % are completed.
RuruDocument MakeSyntheticList(std::size_t taskCount, std::uint32_t seed = 1);

// Writes MakeSyntheticList(taskCount, seed) to `path` as a to-do file; false on failure.
bool WriteSyntheticListFile(const std::string& path, std::size_t taskCount, std::uint32_t seed = 1);

} // namespace ruru::bench
