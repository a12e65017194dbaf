// Linear probing in a power-of-two table kept at most half full, as the import's key index.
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

bool NameSet::Holds(const Slot& slot, std::string_view name) const
{
    const std::size_t from = slot.from - 1;
    return names.size() - from > name.size() && names.compare(from, name.size(), name) == 0 &&
           names[from + name.size()] == '/';
}

bool NameSet::Insert(std::string_view name)
{
    const auto tag = static_cast<std::uint32_t>(std::hash<std::string_view>{}(name));
    const std::size_t mask = slots.size() - 1;
    std::size_t at = tag & mask;
    for (; slots[at].from != 0; at = (at + 1) & mask) {
        if (slots[at].tag == tag && Holds(slots[at], name))
            return false;
    }
    slots[at] = Slot{tag, static_cast<std::uint32_t>(names.size() + 1)};
    names.append(name).push_back('/');
    if (++used * 2 > slots.size())
        Grow();
    return true;
}

void NameSet::Clear()
{
    // A table grown for one huge folder is not wiped again for every small one after it.
    if (slots.size() > kFirstSlots)
        slots.assign(kFirstSlots, Slot{});
    else
        std::fill(slots.begin(), slots.end(), Slot{});
    names.clear();
    used = 0;
}

void NameSet::Grow()
{
    std::vector<Slot> old(slots.size() * 2);
    old.swap(slots);
    const std::size_t mask = slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.from == 0)
            continue;
        std::size_t at = slot.tag & mask;
        while (slots[at].from != 0)
            at = (at + 1) & mask;
        slots[at] = slot;
    }
}

} // namespace ruru
