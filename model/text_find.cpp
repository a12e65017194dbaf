// Most texts are ASCII: those are folded byte by byte into a reused buffer, which keeps a
// search of a million tasks to one pass over their bytes. Others go through ICU.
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

// Folds `text` into `buffer` and answers whether it contains `find`.
bool Contains(std::string_view text, const FindText& find, std::string& buffer)
{
    buffer.resize(text.size());
    bool ascii = true;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        ascii &= byte < 0x80;
        buffer[at] = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
    }
    if (ascii) // an ASCII text folds to ASCII only, so it cannot hold other letters
        return find.ascii && std::string_view(buffer).find(find.folded) != std::string_view::npos;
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
