// The two text rules the desktop's XML and URL files share: XML's character escapes and the
// percent-encoding of a file path. Written once, so the file-type package, the trash and the
// recently-used list quote the same way.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ruru {

// & < > " as entity references; what is left is safe in text and in a double-quoted attribute.
std::string XmlEscaped(std::string_view text);

// Resolves the five named entities and the numeric character references; nullopt for any
// other '&' sequence, or a reference to a code point XML does not allow.
std::optional<std::string> XmlUnescaped(std::string_view text);

// Every byte of `path` except ASCII letters, digits, "/-_.~" and the characters of
// `alsoPlain` as %XX (upper-case hex).
std::string PercentEncoded(std::string_view path, std::string_view alsoPlain = {});

// "%XX" sequences back to bytes; nullopt for a '%' not followed by two hex digits.
std::optional<std::string> PercentDecoded(std::string_view text);

} // namespace ruru
