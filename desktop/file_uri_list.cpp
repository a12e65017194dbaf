// Decoded on the raw bytes: going through a Unicode string would turn each byte that is not
// UTF-8 into U+FFFD and name a file that does not exist.
#include "desktop/file_uri_list.h"

#include "desktop/xml_text.h"

#include <algorithm>

namespace ruru {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Also takes off the CR that a CR LF line end leaves behind; a blank line becomes empty.
std::string_view Trimmed(std::string_view line)
{
    while (!line.empty() && IsSpace(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && IsSpace(line.back()))
        line.remove_suffix(1);
    return line;
}

bool SameLetters(std::string_view a, std::string_view b)
{
    // Folds ASCII letters only, whatever the locale. Sizes are compared first because std::equal
    // would otherwise read past a shorter `b`.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

std::optional<FileUri> ParseFileUri(std::string_view uri)
{
    constexpr std::string_view kScheme = "file:";
    if (uri.size() < kScheme.size() || !SameLetters(uri.substr(0, kScheme.size()), kScheme))
        return std::nullopt;
    uri.remove_prefix(kScheme.size());
    FileUri parsed;
    if (uri.starts_with("//")) {
        uri.remove_prefix(2);
        const std::size_t slash = std::min(uri.find('/'), uri.size());
        parsed.host = uri.substr(0, slash);
        uri.remove_prefix(slash);
    }
    // Query and fragment are cut before decoding, so a "%3F" in a file name survives as "?".
    uri = uri.substr(0, std::min(uri.find_first_of("?#"), uri.size()));
    std::optional<std::string> path = PercentDecoded(uri);
    // A relative path is refused, as is one that PercentDecoded cannot decode.
    if (!uri.starts_with('/') || !path)
        return std::nullopt;
    parsed.path = std::move(*path);
    return parsed;
}

bool IsLocalHost(std::string_view host)
{
    return host.empty() || SameLetters(host, "localhost");
}

FileUriList ReadFileUriList(std::string_view text)
{
    FileUriList list;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = Trimmed(text.substr(0, end));
        // The last line may lack its LF; the minimum then keeps the step within the text.
        text.remove_prefix(std::min(end + 1, text.size()));
        // Lines starting with "#" are comments in a URI list. Blank lines and other schemes drop
        // out in ParseFileUri.
        std::optional<FileUri> uri = line.starts_with('#') ? std::nullopt : ParseFileUri(line);
        if (!uri)
            continue;
        if (!IsLocalHost(uri->host)) {
            // Files of another machine are counted but not listed, as their paths mean nothing
            // here.
            ++list.otherHosts;
            continue;
        }
        std::string& path = list.paths.emplace_back(std::move(uri->path));
        // "/home/me/" becomes "/home/me", while the root "/" keeps its only slash.
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
    }
    return list;
}

} // namespace ruru
