#include "storage/large_pages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ruru {
namespace {

constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
constexpr std::size_t kWorthwhile = std::size_t{8} << 20;
// glibc's own values, put back afterwards.
constexpr int kDefaultMmapMax = 65536;
constexpr int kDefaultTrimThreshold = 128 * 1024;

} // namespace

void ShareMainHeapWithThreads()
{
#if defined(__GLIBC__)
    ::mallopt(M_ARENA_MAX, 1);
#endif
}

void AdviseLargePages(const void* begin, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    const auto first = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t alignedBegin = (first + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t alignedEnd = (first + bytes) & ~(kLargePage - 1);
    if (alignedEnd > alignedBegin)
        ::madvise(reinterpret_cast<void*>(alignedBegin), // NOLINT(performance-no-int-to-ptr)
                  alignedEnd - alignedBegin, MADV_HUGEPAGE);
#else
    (void)begin;
    (void)bytes;
#endif
}

void AlignedRelease::operator()(char* bytes) const
{
    ::operator delete (bytes, std::align_val_t{alignment});
}

void LargePageBuffer::Grow(std::size_t needed)
{
    constexpr std::size_t kFirstBlock = 64 * 1024;
    std::size_t grown = std::max({needed, capacity * 2, kFirstBlock});
    // Past a quarter of a large page the buffer is clearly growing large: go to whole ones.
    const bool large = grown > kLargePage / 4;
    if (large)
        grown = (grown + kLargePage - 1) & ~(kLargePage - 1);
    const AlignedRelease release{large ? std::size_t{kLargePage} : alignof(std::max_align_t)};
    std::unique_ptr<char[], AlignedRelease> fresh(
        static_cast<char*>(::operator new (grown, std::align_val_t{release.alignment})), release);
    if (large)
        AdviseLargePages(fresh.get(), grown);
    if (length > 0)
        std::memcpy(fresh.get(), block.get(), length);
    block = std::move(fresh);
    capacity = grown;
}

// The main heap grows at its break. One block of the wanted size, taken with mmap use off,
// moves the break by that much at once; the new range is advised and the block given back,
// so the strings that follow are carved from it. Other threads' heaps never move the break,
// and then nothing is advised.
LargePageHeap::LargePageHeap(std::size_t bytes)
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    if (bytes < kWorthwhile || bytes > (std::size_t{1} << 40))
        return;
    ::mallopt(M_MMAP_MAX, 0);
    const auto before = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    void* block = std::malloc(bytes); // NOLINT(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
    const auto after = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    ::mallopt(M_MMAP_MAX, kDefaultMmapMax);
    if (block == nullptr)
        return;
    if (after > before) {
        const auto* grown = reinterpret_cast<const void*>(before); // NOLINT(performance-no-int-to-ptr)
        AdviseLargePages(grown, after - before);
    }
    ::mallopt(M_TRIM_THRESHOLD, static_cast<int>(std::min<std::size_t>(bytes * 2, 1U << 30)));
    std::free(block); // NOLINT(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
    active = true;
#else
    (void)bytes;
#endif
}

LargePageHeap::~LargePageHeap()
{
#if defined(__GLIBC__)
    if (active)
        ::mallopt(M_TRIM_THRESHOLD, kDefaultTrimThreshold);
#endif
}

HeapOnlyBlocks::HeapOnlyBlocks()
{
#if defined(__GLIBC__)
    ::mallopt(M_MMAP_MAX, 0);
#endif
}

HeapOnlyBlocks::~HeapOnlyBlocks()
{
#if defined(__GLIBC__)
    ::mallopt(M_MMAP_MAX, kDefaultMmapMax);
#endif
}

} // namespace ruru
