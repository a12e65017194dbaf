/*
 * Stores cells by appending to a plain tail that is packed into the block list whenever it reaches
 * kCellsPerBlock cells. Reads divide the index to find the block, then serve it from the tail or
 * from a small cache of unpacked blocks. That division works only because every packed block is
 * full and the tail is never left full between calls. Cached copies are known by block number, so
 * code that replaces, moves or drops packed blocks must call Forget. Const reads also write to the
 * cache and its clock, so simultaneous reads of one object need outside locking.
 */
#include "platform/list_rows.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <lz4.h>

namespace ruru::platform {

namespace {

constexpr std::size_t kLongestLength = 10; // bytes of a LEB128 length of 64 bits

// Reads the length at `at` and moves past it; false when the bytes end inside it or the
// length runs past the end.
bool ReadLength(const char* bytes, std::size_t size, std::size_t& at, std::size_t& length)
{
    length = 0;
    // Seven bits per byte, lowest first; the shift stops at 63 because shifting a 64-bit value
    // further is undefined.
    for (unsigned shift = 0; at < size && shift < 64; shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        length |= static_cast<std::size_t>(byte & 0x7FU) << shift;
        // Compared with the bytes left rather than by adding to `at`, so a huge length cannot wrap
        // round and pass.
        if ((byte & 0x80U) == 0)
            return length <= size - at;
    }
    return false;
}

} // namespace

void ListRows::PlainBlock::Add(std::string_view text)
{
    // Makes room for the longest possible length plus the text, so the writes below need no
    // checks. A first text of 100 bytes needs 110 and gets 65536. Growing may move the buffer, so
    // `at` is taken afterwards.
    if (buffer.size() - used < kLongestLength + text.size())
        buffer.resize(
            std::max({buffer.size() * 2, used + kLongestLength + text.size(), std::size_t{1} << 16}));
    char* at = buffer.data() + used;
    std::size_t length = text.size();
    // The high bit says that more bytes follow. A length of 300 becomes 0xAC 0x02, which
    // ReadLength turns back into 44 + 256.
    for (; length >= 0x80U; length >>= 7U)
        *at++ = static_cast<char>((length & 0x7FU) | 0x80U);
    *at++ = static_cast<char>(length);
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!text.empty())
        std::memcpy(at, text.data(), text.size());
    used = static_cast<std::size_t>(at - buffer.data()) + text.size();
    ++count;
}

std::string_view ListRows::PlainBlock::Text(std::size_t cell) const
{
    if (cell >= spans.size()) {
        // Parsing resumes after the last known text, so cells added to the tail since an earlier
        // read are picked up without starting over.
        std::size_t at = spans.empty() ? 0 : spans.back().offset + spans.back().size;
        std::size_t length = 0;
        // The bytes were written by Add, so they parse; a damaged block reads as empty cells.
        while (spans.size() < count && ReadLength(buffer.data(), used, at, length)) {
            spans.push_back({at, length});
            at += length;
        }
        // Cells that did not parse get a span of size 0.
        spans.resize(count);
    }
    return {buffer.data() + spans[cell].offset, spans[cell].size};
}

void ListRows::PlainBlock::Clear()
{
    used = 0;
    count = 0;
    // The buffer is kept for reuse, but old spans would point into the next block's bytes.
    spans.clear();
}

void ListRows::AddCell(std::string_view text)
{
    tail.Add(text);
    if (tail.count < kCellsPerBlock)
        return;
    blocks.push_back(Pack(tail));
    tail.Clear();
}

std::string_view ListRows::Cell(std::size_t index) const
{
    if (index >= CellCount())
        return {};
    // Cell 10000 is cell 1808 of block 2, as two blocks hold 8192.
    return Plain(index / kCellsPerBlock).Text(index % kCellsPerBlock);
}

void ListRows::ReplaceCells(std::size_t first, const std::vector<std::string>& texts)
{
    if (first >= CellCount())
        return;
    const std::size_t end = first + std::min(texts.size(), CellCount() - first);
    PlainBlock rebuilt;
    // Texts lie back to back, so a changed length means rebuilding the whole block. Ten texts from
    // cell 4090 on give end 4100 and touch blocks 0 and 1.
    for (std::size_t block = first / kCellsPerBlock; block * kCellsPerBlock < end; ++block) {
        const std::size_t blockStart = block * kCellsPerBlock;
        const PlainBlock& old = Plain(block);
        rebuilt.Clear();
        for (std::size_t cell = 0; cell < old.count; ++cell) {
            const std::size_t index = blockStart + cell;
            rebuilt.Add(index >= first && index < end ? std::string_view(texts[index - first])
                                                      : old.Text(cell));
        }
        // The number just past the packed blocks means the tail, which is never packed or cached.
        if (block == blocks.size()) {
            std::swap(tail, rebuilt);
        } else {
            blocks[block] = Pack(rebuilt);
            Forget(block);
        }
    }
}

void ListRows::Append(ListRows&& later)
{
    if (tail.count != 0) {
        // With a partly filled tail, the packed blocks of `later` would not start on a block
        // boundary, so each cell is added anew.
        for (std::size_t index = 0; index < later.CellCount(); ++index)
            AddCell(later.Cell(index));
        later.Clear();
        return;
    }
    const std::size_t firstMoved = blocks.size();
    blocks.insert(blocks.end(), std::make_move_iterator(later.blocks.begin()),
                  std::make_move_iterator(later.blocks.end()));
    std::swap(tail, later.tail);
    Forget(firstMoved);
    later.Clear();
}

void ListRows::Truncate(std::size_t count)
{
    if (count >= CellCount())
        return;
    const std::size_t keptBlocks = count / kCellsPerBlock;
    if (keptBlocks < blocks.size()) {
        // The cut falls inside a packed block, which becomes the new tail; the old tail lay wholly
        // past it. Cutting 10000 cells to 5000 keeps block 0 and 904 cells of block 1.
        Unpack(blocks[keptBlocks], tail);
        blocks.resize(keptBlocks);
        Forget(keptBlocks);
    }
    const std::size_t keptCells = count % kCellsPerBlock;
    if (keptCells == 0) {
        tail.Clear();
        return;
    }
    const std::string_view last = tail.Text(keptCells - 1);
    tail.used = static_cast<std::size_t>(last.data() + last.size() - tail.buffer.data());
    tail.count = keptCells;
    // Text trusts the spans it has, so leftover ones would be returned for cells added later.
    tail.spans.resize(keptCells);
}

void ListRows::Clear()
{
    *this = ListRows();
}

std::size_t ListRows::StoredBytes() const
{
    std::size_t total = tail.buffer.capacity() + tail.spans.capacity() * sizeof(CellSpan);
    for (const PackedBlock& block : blocks)
        total += block.bytes.capacity() + sizeof(PackedBlock);
    return total;
}

ListRows::PackedBlock ListRows::Pack(const PlainBlock& plain)
{
    PackedBlock packed;
    packed.plainSize = plain.used;
    const char* bytes = plain.buffer.data();
    if (plain.used <= static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE)) {
        const int plainSize = static_cast<int>(plain.used);
        // With room for the worst case, compression cannot fail for lack of space.
        packBuffer.resize(static_cast<std::size_t>(LZ4_compressBound(plainSize)));
        const int size =
            LZ4_compress_default(bytes, packBuffer.data(), plainSize, static_cast<int>(packBuffer.size()));
        if (size > 0 && static_cast<std::size_t>(size) < plain.used) {
            packed.bytes.assign(packBuffer.data(), packBuffer.data() + size);
            packed.compressed = true;
            return packed;
        }
    }
    packed.bytes.assign(bytes, bytes + plain.used);
    return packed;
}

void ListRows::Unpack(const PackedBlock& packed, PlainBlock& into)
{
    into.Clear();
    if (into.buffer.size() < packed.plainSize)
        into.buffer.resize(packed.plainSize);
    if (packed.compressed) {
        const int size =
            LZ4_decompress_safe(packed.bytes.data(), into.buffer.data(),
                                static_cast<int>(packed.bytes.size()), static_cast<int>(packed.plainSize));
        // LZ4 returns a negative number for malformed data; used then becomes 0 and the cells read
        // as empty.
        into.used = static_cast<std::size_t>(std::max(size, 0));
    } else {
        std::copy(packed.bytes.begin(), packed.bytes.end(), into.buffer.begin());
        into.used = packed.bytes.size();
    }
    into.count = kCellsPerBlock;
}

const ListRows::PlainBlock& ListRows::Plain(std::size_t block) const
{
    if (block == blocks.size())
        return tail;
    ++useClock;
    // Picks the least recently used slot. Empty slots have lastUse 0 while the clock starts at 1,
    // so they are filled first.
    CachedBlock* oldest = cache.data();
    for (CachedBlock& cached : cache) {
        if (cached.block == block) {
            cached.lastUse = useClock;
            return cached.plain;
        }
        if (cached.lastUse < oldest->lastUse)
            oldest = &cached;
    }
    Unpack(blocks[block], oldest->plain);
    oldest->block = block;
    oldest->lastUse = useClock;
    return oldest->plain;
}

void ListRows::Forget(std::size_t firstBlock)
{
    for (CachedBlock& cached : cache) {
        if (cached.block != SIZE_MAX && cached.block >= firstBlock) {
            cached.block = SIZE_MAX;
            cached.lastUse = 0;
        }
    }
}

} // namespace ruru::platform
