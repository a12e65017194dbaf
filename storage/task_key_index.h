// Positions of tasks found by (text, category), for the import's "already listed" test. An
// open-addressing table of positions and hash bits: no copies of texts, no node per task, and
// a miss rarely reads a task, so looking up every file of a large tree stays near the cost of
// one cache line.
#pragma once

#include "model/records.h"
#include "storage/probe_slots.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace ruru {

// Hash of a (text, category) pair. A caller that looks up many texts in one category hashes
// the category once: KeyHash(TextHash(text), CategoryHash(category)).
std::uint64_t TextHash(std::string_view text);
std::uint64_t CategoryHash(std::string_view category);
std::uint64_t KeyHash(std::uint64_t textHash, std::uint64_t categoryHash);

class TaskKeyIndex {
public:
    // Indexes nothing yet; `tasks` must outlive the index and may grow, but positions already
    // indexed must keep their text and category.
    explicit TaskKeyIndex(const std::vector<Task>& tasks);

    bool Contains(std::string_view text, std::string_view category, std::uint64_t keyHash) const;
    // Adds tasks[position], whose key hashes to keyHash, without looking for an equal key.
    void Insert(std::uint32_t position, std::uint64_t keyHash);
    void Reserve(std::size_t count);
    std::size_t Count() const { return used; }

private:
    const std::vector<Task>& tasks;
    std::vector<ProbeSlot> slots; // entry: task position + 1
    std::size_t used = 0;
};

} // namespace ruru
