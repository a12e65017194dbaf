// Positions of tasks found by (text, category), for the import's "already listed" test. An
// open-addressing table of positions and hash bits: no copies of texts, no node per task, and
// a miss rarely reads a task, so looking up every file of a large tree stays near the cost of
// one cache line.
#pragma once

#include "model/records.h"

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
    // Bytes the table takes once it holds `count` tasks.
    static std::size_t BytesFor(std::size_t count);

private:
    struct Slot {
        std::uint32_t tag = 0;      // low 32 bits of the key hash; also where the slot search starts
        std::uint32_t position = 0; // task position + 1; 0 marks an empty slot
    };
    void Grow(std::size_t capacity);

    const std::vector<Task>& tasks;
    std::vector<Slot> slots;
    std::size_t used = 0;
};

} // namespace ruru
