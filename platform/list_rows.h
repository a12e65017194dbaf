// The texts of a list view's rows as one sequence of cells, kept LZ4-compressed in blocks of
// kCellsPerBlock cells. A million rows then cost a fraction of their text size, a rebuild
// fills a small reused buffer instead of fresh memory, and a drawn or read cell costs one
// block's decompression at most (the last few blocks stay decompressed). The unfinished last
// block stays plain, so appending a row is cheap. Cells come back byte for byte.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ruru::platform {

class ListRows {
public:
    static constexpr std::size_t kCellsPerBlock = 4096;

    void AddCell(std::string_view text); // appends a cell at the end
    std::size_t CellCount() const { return blocks.size() * kCellsPerBlock + tail.count; }
    // Empty past the end. The view stays valid until the next call on this object.
    std::string_view Cell(std::size_t index) const;
    // Replaces the cells from `first` on with `texts`; cells past the end are not added.
    void ReplaceCells(std::size_t first, const std::vector<std::string>& texts);
    // Appends every cell of `later`. Cheap when this list ends at a block boundary (a multiple
    // of kCellsPerBlock cells): the packed blocks are moved, not packed again.
    void Append(ListRows&& later);
    void Truncate(std::size_t count); // keeps the first `count` cells
    void Clear();                     // and gives the memory back
    std::size_t StoredBytes() const;  // what the rows occupy, for the benchmarks

private:
    struct CellSpan {
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    // A block's cells as plain bytes: each text after its length (LEB128), written straight
    // into a buffer that only grows. Where each text lies is worked out when a cell is first
    // read, so packing rows never pays for it.
    struct PlainBlock {
        std::vector<char> buffer; // the bytes are buffer[0, used)
        std::size_t used = 0;
        std::size_t count = 0;
        mutable std::vector<CellSpan> spans; // of the first spans.size() cells
        void Add(std::string_view text);
        std::string_view Text(std::size_t cell) const; // cell < count
        void Clear();
    };
    struct PackedBlock {
        std::vector<char> bytes; // LZ4 data, or the plain bytes when they did not shrink
        std::size_t plainSize = 0;
        bool compressed = false;
    };
    struct CachedBlock {
        std::size_t block = SIZE_MAX; // SIZE_MAX: holds none
        std::uint64_t lastUse = 0;
        PlainBlock plain;
    };

    PackedBlock Pack(const PlainBlock& plain);
    static void Unpack(const PackedBlock& packed, PlainBlock& into);
    const PlainBlock& Plain(std::size_t block) const;
    void Forget(std::size_t firstBlock); // drops cached copies of this block and those after it

    std::vector<PackedBlock> blocks; // every block but the last, each exactly kCellsPerBlock cells
    PlainBlock tail;                 // the last block, fewer than kCellsPerBlock cells
    std::vector<char> packBuffer;
    mutable std::array<CachedBlock, 4> cache;
    mutable std::uint64_t useClock = 0;
};

} // namespace ruru::platform
