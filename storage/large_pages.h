// Large pages for the memory a big file's load fills. A million tasks need ~230 MB of fresh
// memory; in 4 KB pages that is some 60,000 page faults, which cost more than the parsing
// (far more on a virtual machine). Everything here is a hint: when it cannot be applied, the
// memory is the same, only slower to fill.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace ruru {

// Asks for large pages on the whole 2 MB pages inside [begin, begin + bytes).
void AdviseLargePages(const void* begin, std::size_t bytes);

// The heap set-up of a program that may hold a large list; called once at the start of main,
// before any thread starts, and never changed afterwards. The heap grows in steps of 32 MB
// instead of 128 KB, so that every step holds whole large pages for HeapGrowthAdvice to ask
// for (and a shrinking heap keeps that much). Every thread allocates from that one heap, so
// a list loaded or packed on another thread gets large pages too.
void SetUpHeapForLargeLists();

// Follows the main heap while a loop fills it with many small records (a list's strings, its
// packed rows) and asks for large pages on each step it grows by, soon after the step was
// added: little of it is touched by then, and the rest costs one page fault per 2 MB.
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

} // namespace ruru
