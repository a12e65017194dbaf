// The names met in one folder read. A directory stream read while the folder changes may hand
// out a name twice; the walk keeps each folder's names here so that every entry is reported
// once. One set is kept per folder depth and emptied for the next folder, so a walk of many
// folders allocates only for the largest one at each depth.
#pragma once

#include "storage/probe_slots.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ruru {

class NameSet {
public:
    NameSet();

    // Adds `name`, which holds no '/'; false when it is in the set already.
    bool Insert(std::string_view name);
    // Empties the set; the memory of a small one is kept for the next folder.
    void Clear();

private:
    bool Holds(const ProbeSlot& slot, std::string_view name) const;

    std::string names;            // each name followed by '/', which no name holds
    std::vector<ProbeSlot> slots; // entry: where the name starts in `names`, + 1
    std::size_t used = 0;
};

} // namespace ruru
