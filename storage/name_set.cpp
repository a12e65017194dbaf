// The table is kept at most half full, as the import's key index.
#include "storage/name_set.h"

#include <algorithm>
#include <functional>

namespace ruru {

namespace {

constexpr std::size_t kFirstSlots = 256;
constexpr std::size_t kFirstNameBytes = 4096;

} // namespace

NameSet::NameSet() : slots(kFirstSlots)
{
    names.reserve(kFirstNameBytes);
}

bool NameSet::Holds(const ProbeSlot& slot, std::string_view name) const
{
    const std::size_t from = slot.entry - 1;
    return names.size() - from > name.size() && names.compare(from, name.size(), name) == 0 &&
           names[from + name.size()] == '/';
}

bool NameSet::Insert(std::string_view name)
{
    const auto tag = static_cast<std::uint32_t>(std::hash<std::string_view>{}(name));
    const std::size_t mask = slots.size() - 1;
    std::size_t at = tag & mask;
    for (; slots[at].entry != 0; at = (at + 1) & mask) {
        if (slots[at].tag == tag && Holds(slots[at], name))
            return false;
    }
    slots[at] = ProbeSlot{tag, static_cast<std::uint32_t>(names.size() + 1)};
    names.append(name).push_back('/');
    if (++used * 2 > slots.size())
        ResizeProbeSlots(slots, slots.size() * 2);
    return true;
}

void NameSet::Clear()
{
    // A table grown for one huge folder is not wiped again for every small one after it.
    if (slots.size() > kFirstSlots)
        slots.assign(kFirstSlots, ProbeSlot{});
    else
        std::fill(slots.begin(), slots.end(), ProbeSlot{});
    names.clear();
    used = 0;
}

} // namespace ruru
