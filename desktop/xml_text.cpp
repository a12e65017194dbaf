/*
 * Turns text into a form that can stand in XML or in a URL path, and back again. The two encoders
 * accept any bytes and cannot refuse, while the two decoders return nullopt at the first malformed
 * sequence, so a caller gets the whole text or nothing. Each conversion is a single pass that does
 * not rescan its own output. HexValue reads digits for both decoders; a numeric reference is
 * parsed, checked as an XML character and only then written as UTF-8.
 */
#include "desktop/xml_text.h"

#include <cstdint>
#include <cstring>

namespace ruru {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// XML 1.0's Char production: no other control characters, no surrogates, no FFFE/FFFF.
bool IsXmlCharacter(std::uint32_t code)
{
    return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
           (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
}

// Writes one to four bytes, with six bits in each byte after the first: 0xE9 becomes C3 A9 and
// 0x20AC becomes E2 82 AC. There is no range check here; XmlUnescaped passes only codes that
// CharacterReference has accepted, so nothing exceeds 0x10FFFF.
void AppendUtf8(std::uint32_t code, std::string& out)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The code point of "#123" or "#x7B"; nullopt when malformed or not an XML character.
std::optional<std::uint32_t> CharacterReference(std::string_view name)
{
    // The caller has checked the leading '#'. Only a lower-case 'x' selects hex, so "#X41" is read
    // as decimal and fails at the 'X'.
    const bool hex = name.size() > 1 && name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    // Eight digits cannot overflow 32 bits in either base: the largest values are FFFFFFFF and
    // 99999999. Longer references are refused even when the extra digits are leading zeros.
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    std::uint32_t code = 0;
    for (const char c : digits) {
        const int value = HexValue(c);
        if (value < 0 || (!hex && value > 9))
            return std::nullopt;
        code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(value);
    }
    if (!IsXmlCharacter(code))
        return std::nullopt;
    return code;
}

} // namespace

std::string XmlEscaped(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::optional<std::string> XmlUnescaped(std::string_view text)
{
    static constexpr struct {
        std::string_view name;
        char character;
    } kNamed[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find('&', i);
        if (amp == std::string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        const std::size_t semicolon = text.find(';', amp);
        if (semicolon == std::string_view::npos)
            return std::nullopt;
        const std::string_view name = text.substr(amp + 1, semicolon - amp - 1);
        bool known = false;
        for (const auto& entity : kNamed) {
            if (name == entity.name) {
                out += entity.character;
                known = true;
            }
        }
        if (!known) {
            // The empty test comes first because front() on an empty view is undefined; "&;" is
            // refused here.
            if (name.empty() || name.front() != '#')
                return std::nullopt;
            const std::optional<std::uint32_t> code = CharacterReference(name);
            if (!code)
                return std::nullopt;
            AppendUtf8(*code, out);
        }
        // Resumes after the ';', so a resolved '&' starts no second reference: "&amp;lt;" yields
        // "&lt;".
        i = semicolon + 1;
    }
    return out;
}

std::string PercentEncoded(std::string_view path, std::string_view alsoPlain)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(path.size());
    for (const char c : path) {
        // Unsigned, so that bytes from 0x80 up still give table indexes of 0 to 15: 0xC3 becomes
        // %C3.
        const auto byte = static_cast<unsigned char>(c);
        // strchr also matches the terminating zero of its string, so a zero byte is ruled out
        // first and becomes %00.
        const bool plain =
            (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            (byte != 0 &&
             (std::strchr("/-_.~", byte) != nullptr || alsoPlain.find(c) != std::string_view::npos));
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

std::optional<std::string> PercentDecoded(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two more characters must follow: "%4" fails, while in "%41" index 2 still exists and 'A'
        // comes out.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

} // namespace ruru
