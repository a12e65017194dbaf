// Splits input into lines by the rule both file formats share: a line ends at LF, CR or NUL,
// and a CR also swallows the byte after it. Input arrives in chunks through one callback per
// chunk, so a file streams through a small buffer and a fuzzer can feed memory the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ruru {

// Copies up to `capacity` bytes to `into`; returns the count, 0 at the end, -1 on an error.
using ChunkRead = std::function<std::ptrdiff_t(char* into, std::size_t capacity)>;

inline constexpr std::size_t kDefaultChunkSize = std::size_t{1} << 20; // bytes

struct LineReader {
    ChunkRead read;
    std::size_t chunkSize = kDefaultChunkSize; // bytes asked of `read` at a time (at least 1)
    std::vector<char> buffer;
    std::size_t begin = 0; // unread bytes are buffer[begin, end)
    std::size_t end = 0;
    std::uint64_t received = 0; // bytes `read` has delivered so far
    bool exhausted = false;     // `read` reported the end or an error
    bool failed = false;        // `read` reported an error
    bool swallowNext = false;   // the last line ended at a CR
    std::size_t scanned = 0;    // buffer[begin, scanned) holds no line end; a refill resumes there
    // The line ends of the 64 bytes at windowBase, one bit each, those already passed cleared.
    // Finding them a window at a time keeps short lines from waiting on each other's scans.
    std::uint64_t window = 0;
    std::size_t windowBase = 0;
    bool windowValid = false;
};

// Reads from `bytes`, which must outlive the reader.
LineReader MakeMemoryLineReader(std::string_view bytes, std::size_t chunkSize = kDefaultChunkSize);

// Points `line` at the next line (without its ending) inside the reader's buffer; the view
// holds until the next call. Returns false, with `line` empty, once the input is used up.
bool NextLine(LineReader& reader, std::string_view& line);

// Reads the next line into `line` (without its ending). Returns false, with `line` empty, once
// the input is used up; every later call does the same.
bool ReadLine(LineReader& reader, std::string& line);

// True when the input holds nothing more than the ending of the line read last (the byte a CR
// swallows). Reads at most one more chunk.
bool AtInputEnd(LineReader& reader);

// Whether `text` holds a byte that ends a line, so that it cannot be stored as one line.
bool HoldsLineEnd(std::string_view text);

// Bytes delivered but not yet consumed as lines.
inline std::uint64_t BytesConsumed(const LineReader& reader)
{
    return reader.received - (reader.end - reader.begin);
}

} // namespace ruru
