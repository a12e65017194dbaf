#include "platform/list_rows.h"

#include <algorithm>
#include <lz4.h>

namespace ruru::platform {

namespace {

void AppendLength(std::string& bytes, std::size_t length)
{
    do {
        const auto low = static_cast<unsigned char>(length & 0x7FU);
        length >>= 7U;
        bytes.push_back(static_cast<char>(length != 0 ? (low | 0x80U) : low));
    } while (length != 0);
}

// Reads the length at `at` and moves past it; false when the bytes end inside it or the
// length runs past the end.
bool ReadLength(const std::string& bytes, std::size_t& at, std::size_t& length)
{
    length = 0;
    for (unsigned shift = 0; at < bytes.size() && shift < 64; shift += 7) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        length |= static_cast<std::size_t>(byte & 0x7FU) << shift;
        if ((byte & 0x80U) == 0)
            return length <= bytes.size() - at;
    }
    return false;
}

} // namespace

void ListRows::PlainBlock::Add(std::string_view text)
{
    AppendLength(bytes, text.size());
    cells.push_back({bytes.size(), text.size()});
    bytes.append(text);
}

void ListRows::PlainBlock::Clear()
{
    bytes.clear();
    cells.clear();
}

void ListRows::AddCell(std::string_view text)
{
    tail.Add(text);
    if (tail.cells.size() < kCellsPerBlock)
        return;
    blocks.push_back(Pack(tail));
    tail.Clear();
}

std::string_view ListRows::Cell(std::size_t index) const
{
    if (index >= CellCount())
        return {};
    return Plain(index / kCellsPerBlock).Text(index % kCellsPerBlock);
}

void ListRows::ReplaceCells(std::size_t first, const std::vector<std::string>& texts)
{
    if (first >= CellCount())
        return;
    const std::size_t end = std::min(CellCount(), first + std::min(texts.size(), CellCount() - first));
    PlainBlock rebuilt;
    for (std::size_t block = first / kCellsPerBlock; block * kCellsPerBlock < end; ++block) {
        const std::size_t blockStart = block * kCellsPerBlock;
        const PlainBlock& old = Plain(block);
        rebuilt.Clear();
        for (std::size_t cell = 0; cell < old.cells.size(); ++cell) {
            const std::size_t index = blockStart + cell;
            rebuilt.Add(index >= first && index < end ? std::string_view(texts[index - first])
                                                      : old.Text(cell));
        }
        if (block == blocks.size()) {
            std::swap(tail, rebuilt);
        } else {
            blocks[block] = Pack(rebuilt);
            Forget(block);
        }
    }
}

void ListRows::Truncate(std::size_t count)
{
    if (count >= CellCount())
        return;
    const std::size_t keptBlocks = count / kCellsPerBlock;
    if (keptBlocks < blocks.size()) {
        Unpack(blocks[keptBlocks], tail);
        blocks.resize(keptBlocks);
        Forget(keptBlocks);
    }
    const std::size_t keptCells = count % kCellsPerBlock;
    tail.bytes.resize(keptCells == 0 ? 0 : tail.cells[keptCells - 1].offset + tail.cells[keptCells - 1].size);
    tail.cells.resize(keptCells);
}

void ListRows::Clear()
{
    *this = ListRows();
}

std::size_t ListRows::StoredBytes() const
{
    std::size_t total = tail.bytes.capacity() + tail.cells.capacity() * sizeof(CellSpan);
    for (const PackedBlock& block : blocks)
        total += block.bytes.capacity() + sizeof(PackedBlock);
    return total;
}

ListRows::PackedBlock ListRows::Pack(const PlainBlock& plain)
{
    PackedBlock packed;
    packed.plainSize = plain.bytes.size();
    if (plain.bytes.size() <= static_cast<std::size_t>(LZ4_MAX_INPUT_SIZE)) {
        const int plainSize = static_cast<int>(plain.bytes.size());
        packBuffer.resize(static_cast<std::size_t>(LZ4_compressBound(plainSize)));
        const int size = LZ4_compress_default(plain.bytes.data(), packBuffer.data(), plainSize,
                                              static_cast<int>(packBuffer.size()));
        if (size > 0 && static_cast<std::size_t>(size) < plain.bytes.size()) {
            packed.bytes.assign(packBuffer.data(), packBuffer.data() + size);
            packed.compressed = true;
            return packed;
        }
    }
    packed.bytes.assign(plain.bytes.begin(), plain.bytes.end());
    return packed;
}

void ListRows::Unpack(const PackedBlock& packed, PlainBlock& into)
{
    into.Clear();
    if (packed.compressed) {
        into.bytes.resize(packed.plainSize);
        const int size =
            LZ4_decompress_safe(packed.bytes.data(), into.bytes.data(), static_cast<int>(packed.bytes.size()),
                                static_cast<int>(packed.plainSize));
        into.bytes.resize(static_cast<std::size_t>(std::max(size, 0)));
    } else {
        into.bytes.assign(packed.bytes.begin(), packed.bytes.end());
    }
    // The bytes were written by Pack, so they parse; a damaged block would end the cells early.
    std::size_t at = 0;
    std::size_t length = 0;
    while (at < into.bytes.size() && ReadLength(into.bytes, at, length)) {
        into.cells.push_back({at, length});
        at += length;
    }
    into.cells.resize(kCellsPerBlock);
}

const ListRows::PlainBlock& ListRows::Plain(std::size_t block) const
{
    if (block == blocks.size())
        return tail;
    ++useClock;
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
