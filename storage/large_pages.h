// The heap set-up and buffers of programs that may hold a large list; the hints themselves are
// in model/memory_advice.h.
#pragma once

#include "model/memory_advice.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace ruru {

// The heap set-up of a program that may hold a large list; called once at the start of main,
// before any thread starts, and never changed afterwards. The heap grows in steps of 32 MB
// instead of 128 KB, so that every step holds whole large pages for HeapGrowthAdvice to ask
// for (and a shrinking heap keeps that much). Every thread allocates from that one heap, so
// a list loaded or packed on another thread gets large pages too.
void SetUpHeapForLargeLists();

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
    // Room for `total` bytes in all, taken at once, for a buffer whose final size is known.
    void Reserve(std::size_t total)
    {
        if (capacity < total)
            Grow(total);
    }
    // Gives back the room beyond the bytes when it is more than an eighth of them, so a buffer
    // that stays holds about what it holds.
    void ShrinkToFit();

private:
    void Grow(std::size_t needed);
    void Reallocate(std::size_t size); // at least `size` bytes, the kept ones copied over

    std::unique_ptr<char[], AlignedRelease> block;
    std::size_t length = 0;
    std::size_t capacity = 0;
};

} // namespace ruru
