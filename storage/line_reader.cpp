#include "storage/line_reader.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ruru {
namespace {

// A block load may read this far past the last delivered byte.
constexpr std::size_t kScanSlack = 16;

// First LF, CR or NUL in [at, end), or end. The buffer holds kScanSlack readable bytes past
// `end`, so whole blocks can be loaded; positions past `end` are masked off.
std::size_t FindLineEnd(const char* data, std::size_t at, std::size_t end)
{
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    for (; at < end; at += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, lineFeed), _mm_cmpeq_epi8(block, carriageReturn)),
                         _mm_cmpeq_epi8(block, zero));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits));
        if (mask != 0)
            return std::min(end, at + static_cast<std::size_t>(__builtin_ctz(mask)));
    }
    return end;
#else
    for (; at < end; ++at) {
        if (data[at] == '\n' || data[at] == '\r' || data[at] == '\0')
            return at;
    }
    return end;
#endif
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
    if (reader.swallowNext) {
        if (reader.begin == reader.end)
            Refill(reader);
        if (reader.begin < reader.end)
            ++reader.begin;
        reader.swallowNext = false;
    }
    reader.scanned = reader.begin;
    for (;;) {
        const char* data = reader.buffer.data();
        const std::size_t stop = FindLineEnd(data, reader.scanned, reader.end);
        reader.scanned = stop;
        if (stop < reader.end) {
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
