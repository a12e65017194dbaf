// Texts are bytes, but the formats the list is exported to want UTF-8: the check that a text
// is UTF-8 and the base64 (RFC 4648) that carries the exact bytes of one that is not.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace ruru {

// Length of the valid UTF-8 sequence at text[at], 0 when the bytes there are not one (overlong
// forms, surrogates and values above U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

bool IsUtf8(std::string_view text);

// With '=' padding.
std::string Base64(std::string_view bytes);

// The bytes of padded base64; nullopt for any other text.
std::optional<std::string> FromBase64(std::string_view text);

} // namespace ruru
