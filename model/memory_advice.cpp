/*
 * Applies the large-page hint to the whole 2 MB pages of a range, and finds heap growth by
 * comparing successive readings of the program break.
 */
#include "model/memory_advice.h"

#include <sys/mman.h>
#include <unistd.h>

namespace ruru {
namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;

// The main heap's end: it grows and shrinks at the program break.
std::uintptr_t HeapEnd()
{
    return reinterpret_cast<std::uintptr_t>(::sbrk(0));
}

} // namespace

void AdviseLargePages(const void* begin, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    const auto first = reinterpret_cast<std::uintptr_t>(begin);
    // Begin rounds up and end down: 3 MB to 9 MB gives 4 MB to 8 MB.
    const std::uintptr_t alignedBegin = (first + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t alignedEnd = (first + bytes) & ~(kLargePage - 1);
    // A range of 2.5 to 3.5 MB gives begin 4 MB, end 2 MB, and the unsigned length would wrap.
    if (alignedEnd > alignedBegin)
        ::madvise(reinterpret_cast<void*>(alignedBegin), // NOLINT(performance-no-int-to-ptr)
                  alignedEnd - alignedBegin, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)bytes;
#endif
}

HeapGrowthAdvice::HeapGrowthAdvice() : end(HeapEnd()) {}

void HeapGrowthAdvice::Check()
{
    const std::uintptr_t now = HeapEnd();
    if (now > end)
        AdviseLargePages(reinterpret_cast<const void*>(end), now - end); // NOLINT(performance-no-int-to-ptr)
    // Stored after a shrink too, so regrown memory is advised again.
    end = now;
}

} // namespace ruru
