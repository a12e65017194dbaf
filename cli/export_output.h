// What every export format shares: the buffered output, the tasks a filter shows and the walk
// over a text's characters that keeps bytes which are not UTF-8 out of a UTF-8 file.
#pragma once

#include "model/document.h"
#include "model/utf8_bytes.h"
#include "storage/todo_format.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace ruru {

inline constexpr std::size_t kExportPieceSize = std::size_t{1} << 20; // bytes handed to `write` at a time

// Collects output and hands it on in large pieces.
struct Output {
    const ChunkWrite& write;
    std::string pending{};
    bool ok = true;

    void Add(std::string_view bytes) { pending.append(bytes); }
    void Add(char byte) { pending.push_back(byte); }
    void Number(std::int64_t value)
    {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        pending.append(digits, result.ptr);
    }
    void Hex(unsigned char byte)
    {
        constexpr std::string_view kDigits = "0123456789ABCDEF";
        pending.push_back(kDigits[byte >> 4]);
        pending.push_back(kDigits[byte & 0xF]);
    }
    // Ends a record; hands the output on when enough has gathered.
    bool EndRecord(std::string_view lineEnd)
    {
        pending.append(lineEnd);
        if (pending.size() >= kExportPieceSize)
            Flush();
        return ok;
    }
    bool Flush()
    {
        if (ok && !pending.empty())
            ok = write(pending);
        pending.clear();
        return ok;
    }
};

// Whether the task shows under the filter ("All" shows every task), in `ruru rows` as in every
// export.
bool ShownUnder(const Task& task, const std::string& filter);

// An attached file as a link target: a file: URL for an absolute path, else a relative
// reference; either way every byte but letters, digits and "/-_.~" as %XX, so spaces,
// parentheses and quotes cannot end the link.
std::string FileLinkTarget(std::string_view path);

inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD"; // U+FFFD

// Calls `each` with every character of `text` as its UTF-8 bytes; each byte that is not part of
// valid UTF-8 arrives as U+FFFD.
template <typename Each> void ForEachCharacter(std::string_view text, Each&& each)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, at);
        each(length == 0 ? kReplacementCharacter : text.substr(at, length));
        at += length == 0 ? 1 : length;
    }
}

} // namespace ruru
