// Three versions of a list, one byte per task (a lower-case letter is its upper-case one,
// completed), separated by '/': base/mine/theirs. Any three must merge both ways in bounded
// time, and where the answer is certain it must be given: the same change on both sides is
// that change, a change on one side only is that side, and where theirs only added to mine,
// which only added to the base, with no task twice, the merge is theirs.
#include "model/document_merge.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>

namespace {

ruru::RuruDocument List(std::string_view bytes)
{
    ruru::RuruDocument doc;
    for (const char byte : bytes) {
        const bool lower = byte >= 'a' && byte <= 'z';
        const char text = lower ? static_cast<char>(byte - 'a' + 'A') : byte;
        doc.tasks.Append(ruru::Task{.text = std::string(1, text),
                                    .category = "C",
                                    .completed = lower ? std::int8_t{1} : std::int8_t{0}});
    }
    doc.categories.items.push_back(ruru::Category{"C"});
    return doc;
}

std::string Bytes(const ruru::RuruDocument& doc)
{
    std::string bytes;
    for (const ruru::Task& task : doc.tasks.Items())
        bytes += task.completed != 0 ? static_cast<char>(task.text[0] - 'A' + 'a') : task.text[0];
    return bytes;
}

// Whether `part` is `whole` with some bytes left out.
bool Within(std::string_view part, std::string_view whole)
{
    std::size_t at = 0;
    for (const char byte : whole) {
        if (at < part.size() && part[at] == byte)
            ++at;
    }
    return at == part.size();
}

bool AllDifferent(std::string_view bytes)
{
    std::unordered_set<char> seen;
    for (const char byte : bytes) {
        const bool lower = byte >= 'a' && byte <= 'z';
        if (!seen.insert(lower ? static_cast<char>(byte - 'a' + 'A') : byte).second)
            return false;
    }
    return true;
}

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t first = input.find('/');
    const std::size_t second = first == std::string_view::npos ? first : input.find('/', first + 1);
    if (second == std::string_view::npos || input.find('/', second + 1) != std::string_view::npos)
        return 0;
    const std::string_view baseBytes = input.substr(0, first);
    const std::string_view mineBytes = input.substr(first + 1, second - first - 1);
    const std::string_view theirBytes = input.substr(second + 1);
    const ruru::RuruDocument base = List(baseBytes);
    const ruru::RuruDocument mine = List(mineBytes);
    const ruru::RuruDocument theirs = List(theirBytes);

    const ruru::MergeOutcome merged = ruru::MergeDocuments(base, mine, theirs);
    Check(merged.doc.tasks.Count() <= mine.tasks.Count() + theirs.tasks.Count());
    Check(Bytes(ruru::MergeDocuments(base, ruru::RuruDocument(mine), ruru::RuruDocument(theirs)).doc) ==
          Bytes(merged.doc));
    Check(Bytes(ruru::MergeDocuments(base, mine, mine).doc) == mineBytes);
    Check(Bytes(ruru::MergeDocuments(base, base, theirs).doc) == theirBytes);
    Check(Bytes(ruru::MergeDocuments(base, mine, base).doc) == mineBytes);
    if (AllDifferent(theirBytes) && Within(baseBytes, mineBytes) && Within(mineBytes, theirBytes)) {
        Check(Bytes(merged.doc) == theirBytes);
        Check(merged.conflicts == 0);
    }

    const ruru::MergeOutcome copied = ruru::MergeConflictCopy(mine, theirs);
    Check(Within(mineBytes, Bytes(copied.doc)));
    return 0;
}
