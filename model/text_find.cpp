// Most texts and most typed texts are ASCII: those are compared in place, letter case ignored,
// which keeps a search of a million tasks to a pass over their bytes. Others go through ICU.
#include "model/text_find.h"

#include <memory>
#include <unicode/ucasemap.h>
#include <unicode/utf8.h>

namespace ruru {

namespace {

struct CaseMapCloser {
    void operator()(UCaseMap* map) const { ucasemap_close(map); }
};

// Folds one valid UTF-8 run; false when ICU cannot.
bool FoldValidUtf8(std::string_view text, std::string& out)
{
    thread_local std::unique_ptr<UCaseMap, CaseMapCloser> map = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<UCaseMap, CaseMapCloser>(ucasemap_open("", U_FOLD_CASE_DEFAULT, &status));
    }();
    if (!map || text.empty())
        return map != nullptr;
    const std::size_t start = out.size();
    // Full folding grows a text at most threefold.
    out.resize(start + text.size() * 3 + 16);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written =
        ucasemap_utf8FoldCase(map.get(), out.data() + start, static_cast<int32_t>(out.size() - start),
                              text.data(), static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status) || written < 0) {
        out.resize(start);
        return false;
    }
    out.resize(start + static_cast<std::size_t>(written));
    return true;
}

// Folds into `out` (appending): valid UTF-8 runs folded, other bytes copied.
void FoldInto(std::string_view text, std::string& out)
{
    std::size_t runStart = 0;
    std::size_t at = 0;
    const auto flush = [&](std::size_t end) {
        const std::string_view run = text.substr(runStart, end - runStart);
        if (!FoldValidUtf8(run, out))
            out.append(run);
    };
    while (at < text.size()) {
        UChar32 character = 0;
        std::size_t next = at;
        int32_t offset = static_cast<int32_t>(at);
        U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), offset, static_cast<int32_t>(text.size()),
                character);
        next = static_cast<std::size_t>(offset);
        if (character < 0) {
            flush(at);
            out.append(text.substr(at, next - at));
            runStart = next;
        }
        at = next;
    }
    flush(text.size());
}

bool IsAscii(std::string_view text)
{
    unsigned char bits = 0;
    for (const char byte : text)
        bits |= static_cast<unsigned char>(byte);
    return bits < 0x80;
}

char FoldAscii(char byte)
{
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : byte;
}

// Whether the ASCII letters of `text` hold `folded` (ASCII, folded) in any letter case. Other
// bytes never match, so a text that is not all ASCII may still hold it once folded.
bool HoldsAscii(std::string_view text, std::string_view folded)
{
    if (folded.size() > text.size())
        return false;
    const char first = folded.front();
    const char firstCapital = first >= 'a' && first <= 'z' ? static_cast<char>(first - ('a' - 'A')) : first;
    const std::size_t last = text.size() - folded.size();
    for (std::size_t at = 0; at <= last; ++at) {
        if (text[at] != first && text[at] != firstCapital)
            continue;
        std::size_t matched = 1;
        while (matched < folded.size() && FoldAscii(text[at + matched]) == folded[matched])
            ++matched;
        if (matched == folded.size())
            return true;
    }
    return false;
}

// Whether `text` once folded contains `find`; `buffer` holds a folded copy when one is needed.
// ASCII letters fold to ASCII letters in place, so an ASCII match in the text as it is is a
// match; other characters ("ſ", the Kelvin sign, "ß") may fold to ASCII, so a text holding
// any is folded whole before it is said not to match.
bool Contains(std::string_view text, const FindText& find, std::string& buffer)
{
    if (find.ascii && HoldsAscii(text, find.folded))
        return true;
    if (IsAscii(text))
        return false;
    buffer.clear();
    FoldInto(text, buffer);
    return std::string_view(buffer).find(find.folded) != std::string_view::npos;
}

} // namespace

std::string FoldLetterCase(std::string_view text)
{
    std::string out;
    FoldInto(text, out);
    return out;
}

FindText MakeFindText(std::string_view typed)
{
    FindText find;
    find.folded = FoldLetterCase(typed);
    for (const char byte : find.folded)
        find.ascii &= static_cast<unsigned char>(byte) < 0x80;
    return find;
}

bool TaskMatches(const Task& task, const FindText& find)
{
    if (find.folded.empty())
        return true;
    thread_local std::string buffer;
    return Contains(task.text, find, buffer) || Contains(task.notes, find, buffer);
}

} // namespace ruru
