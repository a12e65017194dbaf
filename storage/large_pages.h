// Large pages for the memory a big file's load fills. A million tasks need ~230 MB of fresh
// memory; in 4 KB pages that is some 60,000 page faults, which cost more than the parsing
// (far more on a virtual machine). Everything here is a hint: when it cannot be applied, the
// memory is the same, only slower to fill.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace ruru {

// Lets every thread allocate from the main heap, so a list loaded or packed on another thread
// is also carved from large pages by LargePageHeap. Call before any thread starts.
void ShareMainHeapWithThreads();

// Asks for large pages on the whole 2 MB pages inside [begin, begin + bytes).
void AdviseLargePages(const void* begin, std::size_t bytes);

template <typename T> void AdviseLargePages(const std::vector<T>& items)
{
    AdviseLargePages(items.data(), items.capacity() * sizeof(T));
}

// Gives back memory taken with the aligned operator new.
struct AlignedRelease {
    std::size_t alignment = alignof(std::max_align_t);
    void operator()(char* bytes) const;
};

// Bytes appended one piece after another, for a buffer that may grow to many megabytes: it
// doubles, and each block from 2 MB up is aligned to large pages and asked for in them before
// anything is copied in, so filling it costs a fault per 2 MB instead of one per 4 KB.
class LargePageBuffer {
public:
    LargePageBuffer() = default;
    LargePageBuffer(const LargePageBuffer&) = delete;
    LargePageBuffer& operator=(const LargePageBuffer&) = delete;

    void Append(std::string_view bytes)
    {
        if (capacity - length < bytes.size())
            Grow(length + bytes.size());
        bytes.copy(block.get() + length, bytes.size());
        length += bytes.size();
    }
    std::string_view View() const { return {block.get(), length}; }

private:
    void Grow(std::size_t needed);

    std::unique_ptr<char[], AlignedRelease> block;
    std::size_t length = 0;
    std::size_t capacity = 0;
};

// While alive, the next ~`bytes` of small allocations of this thread come from heap memory
// in large pages, and the heap does not hand memory back. The strings of a loaded file are
// many small allocations that the C library would otherwise take from the system 128 KB at a
// time, in small pages. Below a few megabytes it does nothing.
class LargePageHeap {
public:
    explicit LargePageHeap(std::size_t bytes);
    ~LargePageHeap();
    LargePageHeap(const LargePageHeap&) = delete;
    LargePageHeap& operator=(const LargePageHeap&) = delete;

private:
    bool active = false;
};

// While alive, blocks of every size come from the main heap instead of mappings of their
// own, so a big array reserved now is carved from what a LargePageHeap made just before.
class HeapOnlyBlocks {
public:
    HeapOnlyBlocks();
    ~HeapOnlyBlocks();
    HeapOnlyBlocks(const HeapOnlyBlocks&) = delete;
    HeapOnlyBlocks& operator=(const HeapOnlyBlocks&) = delete;
};

} // namespace ruru
