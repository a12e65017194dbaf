/*
 * Sets glibc's heap options and moves a byte buffer between blocks; growing and shrinking both end
 * in Reallocate, which alone picks a block's size and alignment.
 */
#include "storage/large_pages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ruru {
namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
constexpr int kHeapStep = 32 << 20;

} // namespace

void SetUpHeapForLargeLists()
{
#if defined(__GLIBC__)
    ::mallopt(M_TOP_PAD, kHeapStep);
    ::mallopt(M_ARENA_MAX, 1);
#endif
}

void AlignedRelease::operator()(char* bytes) const
{
    ::operator delete (bytes, std::align_val_t{alignment});
}

void LargePageBuffer::Grow(std::size_t needed)
{
    Reallocate(std::max({needed, capacity * 2, std::size_t{64 * 1024}}));
}

void LargePageBuffer::ShrinkToFit()
{
    if (capacity - length > length / 8)
        Reallocate(length);
}

void LargePageBuffer::Reallocate(std::size_t grown)
{
    // Past a quarter of a large page the buffer is clearly growing large: go to whole ones.
    const bool large = grown > kLargePage / 4;
    // Rounds up to whole 2 MB pages, so 600 KB becomes 2 MB and 5 MB becomes 6 MB.
    if (large)
        grown = (grown + kLargePage - 1) & ~(kLargePage - 1);
    const AlignedRelease release{large ? std::size_t{kLargePage} : alignof(std::max_align_t)};
    std::unique_ptr<char[], AlignedRelease> fresh(
        static_cast<char*>(::operator new (grown, std::align_val_t{release.alignment})), release);
    if (large)
        AdviseLargePages(fresh.get(), grown);
    // Before the first allocation block is null, which memcpy must not be given.
    if (length > 0)
        std::memcpy(fresh.get(), block.get(), length);
    // The deleter moves along with the pointer, so each block is freed with the alignment it was
    // allocated with.
    block = std::move(fresh);
    capacity = grown;
}

} // namespace ruru
