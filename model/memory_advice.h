// Large pages for the memory that filling a big list touches: a million tasks need ~230 MB of
// fresh memory, which in 4 KB pages is some 60,000 page faults, more than the work itself costs
// (far more on a virtual machine). A load fills it, and so does a merge. Everything here is a
// hint: when it cannot be applied, the memory is the same, only slower to fill.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ruru {

// Asks for large pages on the whole 2 MB pages inside [begin, begin + bytes).
void AdviseLargePages(const void* begin, std::size_t bytes);

// Follows the main heap while a loop fills it with many small records (a list's strings, its
// packed rows) and asks for large pages on each step it grows by, soon after the step was
// added: little of it is touched by then, and the rest costs one page fault per 2 MB. The
// steps are large under SetUpHeapForLargeLists (storage/large_pages.h).
class HeapGrowthAdvice {
public:
    HeapGrowthAdvice();
    // Once per record: every so many, the heap's end is looked at.
    void Tick()
    {
        if (++ticks % kTicksPerCheck == 0)
            Check();
    }

private:
    static constexpr std::uint32_t kTicksPerCheck = 1024;
    void Check();

    std::uintptr_t end = 0;
    std::uint32_t ticks = 0;
};

} // namespace ruru
