#include "storage/line_reader.h"

#include <algorithm>
#include <cstring>

namespace ruru {
namespace {

constexpr bool IsLineEnd(char byte)
{
    return byte == '\n' || byte == '\r' || byte == '\0';
}

// First LF, CR or NUL in [at, end), or end. Eight bytes at a time: a word without any byte
// below 0x0E cannot hold one, and text lines rarely do, so most words cost one test.
std::size_t FindLineEnd(const char* data, std::size_t at, std::size_t end)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    constexpr std::uint64_t kBelow = kOnes * 0x0E;
    for (; at + 8 <= end; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, data + at, 8);
        if (((word - kBelow) & ~word & kHighBits) == 0)
            continue;
        for (std::size_t k = 0; k < 8; ++k) {
            if (IsLineEnd(data[at + k]))
                return at + k;
        }
    }
    for (; at < end; ++at) {
        if (IsLineEnd(data[at]))
            return at;
    }
    return end;
}

// Growing a string doubles its capacity; a fresh string of the exact length spares the memory
// that a million loaded texts would otherwise waste.
void Store(std::string& line, const char* bytes, std::size_t length)
{
    if (length <= line.capacity())
        line.assign(bytes, length);
    else
        line = std::string(bytes, length);
}

bool Refill(LineReader& reader)
{
    if (reader.exhausted)
        return false;
    if (reader.begin > 0) {
        const std::size_t shift = reader.begin;
        std::memmove(reader.buffer.data(), reader.buffer.data() + shift, reader.end - shift);
        reader.end -= shift;
        reader.begin = 0;
        reader.scanned = reader.scanned > shift ? reader.scanned - shift : 0;
    }
    const std::size_t chunk = std::max<std::size_t>(reader.chunkSize, 1);
    if (reader.buffer.size() - reader.end < chunk)
        reader.buffer.resize(std::max(reader.buffer.size() * 2, reader.end + chunk));
    const std::ptrdiff_t count = reader.read ? reader.read(reader.buffer.data() + reader.end, chunk) : 0;
    if (count <= 0) {
        reader.exhausted = true;
        reader.failed = count < 0;
        return false;
    }
    reader.end += static_cast<std::size_t>(count);
    reader.received += static_cast<std::uint64_t>(count);
    return true;
}

} // namespace

LineReader MakeMemoryLineReader(std::string_view bytes, std::size_t chunkSize)
{
    LineReader reader;
    // No buffer larger than the input: small inputs are common (settings, fuzzing).
    reader.chunkSize = std::max<std::size_t>(1, std::min(chunkSize, bytes.size()));
    reader.read = [bytes, offset = std::size_t{0}](char* into, std::size_t capacity) mutable {
        const std::size_t count = std::min(capacity, bytes.size() - offset);
        if (count > 0)
            std::memcpy(into, bytes.data() + offset, count);
        offset += count;
        return static_cast<std::ptrdiff_t>(count);
    };
    return reader;
}

bool ReadLine(LineReader& reader, std::string& line)
{
    line.clear();
    if (reader.swallowNext) {
        if (reader.begin == reader.end)
            Refill(reader);
        if (reader.begin < reader.end)
            ++reader.begin;
        reader.swallowNext = false;
    }
    reader.scanned = reader.begin;
    for (;;) {
        const std::size_t stop = FindLineEnd(reader.buffer.data(), reader.scanned, reader.end);
        reader.scanned = stop;
        if (stop < reader.end) {
            Store(line, reader.buffer.data() + reader.begin, stop - reader.begin);
            reader.swallowNext = reader.buffer[stop] == '\r';
            reader.begin = stop + 1;
            return true;
        }
        if (!Refill(reader)) {
            if (reader.begin == reader.end)
                return false;
            // The last line of a file without a final line end.
            Store(line, reader.buffer.data() + reader.begin, reader.end - reader.begin);
            reader.begin = reader.end;
            return true;
        }
    }
}

} // namespace ruru
