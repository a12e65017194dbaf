#include "storage/line_reader.h"

#include <algorithm>
#include <cstring>

namespace ruru {
namespace {

constexpr std::array<char, 3> kLineEnds = {'\n', '\r', '\0'};

// Position of the scan's byte at or after `from`, or `end` when none is buffered yet.
std::size_t Locate(LineReader& reader, ByteScan& scan, char byte)
{
    const std::size_t from = reader.begin;
    if (scan.hit && scan.at >= from)
        return scan.at;
    const std::size_t start = (!scan.hit && scan.at > from) ? scan.at : from;
    const char* base = reader.buffer.data();
    const void* found = start < reader.end ? std::memchr(base + start, byte, reader.end - start) : nullptr;
    if (found != nullptr) {
        scan.hit = true;
        scan.at = static_cast<std::size_t>(static_cast<const char*>(found) - base);
    } else {
        scan.hit = false;
        scan.at = reader.end;
    }
    return scan.at;
}

// Moves the unread bytes to the front and appends the next chunk. False when nothing came.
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
        for (ByteScan& scan : reader.scans) {
            if (scan.at >= shift) {
                scan.at -= shift;
            } else {
                scan = ByteScan{};
            }
        }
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
    for (;;) {
        std::size_t stop = reader.end;
        for (std::size_t k = 0; k < kLineEnds.size(); ++k)
            stop = std::min(stop, Locate(reader, reader.scans[k], kLineEnds[k]));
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
