// The table is kept at most half full, so probe runs stay short.
#include "storage/task_key_index.h"

#include <algorithm>
#include <bit>
#include <functional>

namespace ruru {

namespace {

constexpr std::size_t kMinimumSlots = 1024;

std::size_t SlotsFor(std::size_t count)
{
    // Two slots per key: 3000 keys need 6000, rounded up to 8192, while up to 512 keys fit the
    // minimum of 1024.
    return std::bit_ceil(std::max(kMinimumSlots, count * 2));
}

} // namespace

std::uint64_t TextHash(std::string_view text)
{
    return std::hash<std::string_view>{}(text);
}

std::uint64_t CategoryHash(std::string_view category)
{
    return std::hash<std::string_view>{}(category);
}

std::uint64_t KeyHash(std::uint64_t textHash, std::uint64_t categoryHash)
{
    // The shifts treat the two hashes differently, so swapping text and category normally gives
    // another key.
    const std::uint64_t mixed =
        textHash ^ (categoryHash + 0x9e3779b97f4a7c15ULL + (textHash << 6) + (textHash >> 2));
    // Fold the high half in: slots are chosen by the low bits alone.
    return mixed ^ (mixed >> 32);
}

TaskKeyIndex::TaskKeyIndex(const std::vector<Task>& taskList) : tasks(taskList), slots(kMinimumSlots) {}

bool TaskKeyIndex::Contains(std::string_view text, std::string_view category, std::uint64_t keyHash) const
{
    const auto tag = static_cast<std::uint32_t>(keyHash);
    const std::size_t mask = slots.size() - 1;
    // Ends without a bound of its own because Insert leaves at least half the slots empty.
    for (std::size_t at = tag & mask;; at = (at + 1) & mask) {
        const ProbeSlot& slot = slots[at];
        if (slot.entry == 0)
            return false;
        if (slot.tag != tag)
            continue;
        // Reached only when the tags agree. Different keys can share 32 bits, so both strings
        // still decide.
        const Task& task = tasks[slot.entry - 1];
        if (task.text == text && task.category == category)
            return true;
    }
}

void TaskKeyIndex::Insert(std::uint32_t position, std::uint64_t keyHash)
{
    // Grows before the mask is taken, since the slot depends on the table size: in 1024 slots, the
    // 513th key doubles the table first.
    if ((used + 1) * 2 > slots.size())
        ResizeProbeSlots(slots, slots.size() * 2);
    const auto tag = static_cast<std::uint32_t>(keyHash);
    const std::size_t mask = slots.size() - 1;
    std::size_t at = tag & mask;
    while (slots[at].entry != 0)
        at = (at + 1) & mask;
    slots[at] = ProbeSlot{tag, position + 1};
    ++used;
}

// `count` is the total number of keys, not the number to add; the table never shrinks here.
void TaskKeyIndex::Reserve(std::size_t count)
{
    if (SlotsFor(count) > slots.size())
        ResizeProbeSlots(slots, SlotsFor(count));
}

} // namespace ruru
