// The description keeps its words; the patterns in brackets are rebuilt from the pattern
// part, because that, not the description, is what the filter means.
#include "platform/file_filter.h"

#include <vector>

namespace ruru::platform {

namespace {

// Keeps empty parts and returns at least one: "a||b" gives "a", "" and "b".
std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        // After a trailing separator `start` equals the size, which substr still accepts; the last
        // part is then empty.
        start = end + 1;
    }
}

std::string Trim(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    // Blank text must leave here, since substr throws for a start of npos. Only spaces are
    // trimmed.
    if (first == std::string::npos)
        return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// Turns a ';' list into a space-separated one, skipping blank patterns: "*.png; *.*" becomes
// "*.png *". With no pattern left the result is "*".
std::string QtPatterns(std::string_view patterns)
{
    std::string result;
    for (std::string pattern : Split(patterns, ';')) {
        pattern = Trim(pattern);
        if (pattern.empty())
            continue;
        if (pattern == "*.*")
            pattern = "*";
        if (!result.empty())
            result += ' ';
        result += pattern;
    }
    return result.empty() ? std::string("*") : result;
}

} // namespace

std::string ConvertFileFilter(std::string_view filter)
{
    if (filter.empty())
        return {};
    const std::vector<std::string> parts = Split(filter, '|');
    std::string result;
    // Parts come in pairs, description then patterns; a last description without patterns gets
    // "*".
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        std::string description = parts[i];
        const std::string patterns = QtPatterns(i + 1 < parts.size() ? parts[i + 1] : std::string("*"));
        if (const std::size_t bracket = description.find('('); bracket != std::string::npos)
            description.erase(bracket);
        description = Trim(description);
        // A trailing '|' leaves one empty part at the end, which would otherwise add a stray "*"
        // filter. An empty description that has a pattern part is kept and shown as its patterns
        // alone.
        if (description.empty() && i + 1 >= parts.size() && parts[i].empty())
            continue;
        if (!result.empty())
            result += ";;";
        result += description.empty() ? patterns : description + " (" + patterns + ")";
    }
    return result;
}

} // namespace ruru::platform
