#include "storage/line_reader.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ruru {
namespace {

// A window load may read this far past the last delivered byte.
constexpr std::size_t kScanSlack = 64;

constexpr bool IsLineEnd(char byte)
{
    return byte == '\n' || byte == '\r' || byte == '\0';
}

#if defined(__SSE2__)
// Bit k set when data[k] ends a line, for the 16 bytes at data.
unsigned LineEndMask(const char* data)
{
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
    const __m128i hits = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(block, _mm_set1_epi8('\r'))),
        _mm_cmpeq_epi8(block, _mm_setzero_si128()));
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
}
#endif

// Bit k set when data[k] ends a line, for the 64 bytes at data.
std::uint64_t WindowMask(const char* data)
{
#if defined(__SSE2__)
    std::uint64_t mask = 0;
    for (int block = 0; block < 4; ++block)
        mask |= std::uint64_t{LineEndMask(data + std::ptrdiff_t{16} * block)} << (16 * block);
    return mask;
#else
    std::uint64_t mask = 0;
    for (int k = 0; k < 64; ++k)
        mask |= std::uint64_t{IsLineEnd(data[k])} << k;
    return mask;
#endif
}

// Finds the first line end at or after reader.begin among the bytes delivered so far. False
// when there is none yet; the bytes searched are then recorded in `scanned`.
bool FindLineEnd(LineReader& reader, std::size_t& stop)
{
    for (;;) {
        std::size_t from = std::max(reader.begin, reader.scanned);
        if (reader.windowValid) {
            const std::size_t passed = reader.begin - std::min(reader.begin, reader.windowBase);
            if (passed >= 64)
                reader.window = 0;
            else
                reader.window &= ~std::uint64_t{0} << passed;
            if (reader.window != 0) {
                stop = reader.windowBase + static_cast<std::size_t>(__builtin_ctzll(reader.window));
                return true;
            }
            from = std::max(from, reader.windowBase + 64);
        }
        if (from >= reader.end) {
            reader.scanned = reader.end;
            reader.windowValid = false;
            return false;
        }
        // The buffer holds kScanSlack readable bytes past `end`; bits past it are dropped.
        std::uint64_t mask = WindowMask(reader.buffer.data() + from);
        if (reader.end - from < 64)
            mask &= (std::uint64_t{1} << (reader.end - from)) - 1;
        reader.window = mask;
        reader.windowBase = from;
        reader.windowValid = true;
    }
}

// Growing a string doubles its capacity; a fresh string of the exact length spares the memory
// that a million loaded texts would otherwise waste.
void Store(std::string& line, std::string_view bytes)
{
    if (bytes.size() <= line.capacity())
        line.assign(bytes);
    else
        line = std::string(bytes);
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
    reader.windowValid = false;
    const std::size_t chunk = std::max<std::size_t>(reader.chunkSize, 1);
    if (reader.buffer.size() - reader.end < chunk + kScanSlack)
        reader.buffer.resize(std::max(reader.buffer.size() * 2, reader.end + chunk + kScanSlack));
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

// A CR ends its line together with the byte after it, whatever that byte is.
void SwallowAfterCr(LineReader& reader)
{
    if (!reader.swallowNext)
        return;
    if (reader.begin == reader.end)
        Refill(reader);
    if (reader.begin < reader.end)
        ++reader.begin;
    reader.swallowNext = false;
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

bool NextLine(LineReader& reader, std::string_view& line)
{
    SwallowAfterCr(reader);
    for (;;) {
        std::size_t stop = 0;
        if (FindLineEnd(reader, stop)) {
            const char* data = reader.buffer.data();
            line = std::string_view(data + reader.begin, stop - reader.begin);
            reader.swallowNext = data[stop] == '\r';
            reader.begin = stop + 1;
            return true;
        }
        if (!Refill(reader)) {
            if (reader.begin == reader.end) {
                line = {};
                return false;
            }
            // The last line of a file without a final line end.
            line = std::string_view(reader.buffer.data() + reader.begin, reader.end - reader.begin);
            reader.begin = reader.end;
            return true;
        }
    }
}

bool AtInputEnd(LineReader& reader)
{
    SwallowAfterCr(reader);
    return reader.begin == reader.end && !Refill(reader);
}

bool HoldsLineEnd(std::string_view text)
{
    std::size_t at = 0;
#if defined(__SSE2__)
    for (; at + 16 <= text.size(); at += 16) {
        if (LineEndMask(text.data() + at) != 0)
            return true;
    }
#endif
    return std::any_of(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), IsLineEnd);
}

bool ReadLine(LineReader& reader, std::string& line)
{
    std::string_view view;
    if (!NextLine(reader, view)) {
        line.clear();
        return false;
    }
    Store(line, view);
    return true;
}

} // namespace ruru
