// The slots of the small hash tables the import keeps: linear probing in a power-of-two
// table, each slot a 32-bit hash tag and the kept entry + 1, so that growing re-slots by the
// tags alone without reading what the entries stand for.
#pragma once

#include <cstdint>
#include <vector>

namespace ruru {

struct ProbeSlot {
    std::uint32_t tag = 0;   // low 32 bits of the key's hash; also where the slot search starts
    std::uint32_t entry = 0; // what the table keeps for the key, + 1; 0 marks an empty slot
};

// Moves every filled slot into a fresh table of `capacity` slots, a power of two.
inline void ResizeProbeSlots(std::vector<ProbeSlot>& slots, std::size_t capacity)
{
    std::vector<ProbeSlot> old(capacity);
    old.swap(slots);
    const std::size_t mask = slots.size() - 1;
    for (const ProbeSlot& slot : old) {
        if (slot.entry == 0)
            continue;
        std::size_t at = slot.tag & mask;
        while (slots[at].entry != 0)
            at = (at + 1) & mask;
        slots[at] = slot;
    }
}

} // namespace ruru
