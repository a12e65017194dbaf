// The desktop entry's Exec value is where a program path meets two rule sets at once: the
// quoting of arguments, then the escapes of every string value. Both are applied here in that
// order and nowhere else; a path neither rule set can carry is refused, not mangled.
#include "desktop/xdg_entries.h"

#include "desktop/xml_text.h"
#include "model/document.h"

#include <vector>

namespace ruru {
namespace {

constexpr std::string_view kDefaultGroup = "[Default Applications]";

bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        // The cast matters where char is signed: bytes from 0x80 up would be negative and miss the
        // range tests.
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        std::uint32_t code = lead;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else if (lead >= 0xE0) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0x80) {
            // These are continuation bytes without a lead, and C0 and C1, which could only start
            // overlong two-byte forms. That is why the overlong test below covers lengths 3 and 4
            // alone.
            return false;
        }
        // Checked before the loop, which would otherwise read past the end of a sequence cut
        // short.
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u)
                return false;
            // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0xC0 | 0x29 =
            // 0xE9.
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

// Tab and newline count too. A newline in a path would end the Exec line early and start another
// one in the desktop entry.
bool HasControlCharacter(std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return true;
    }
    return false;
}

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    // The carriage return is dropped at the end only, so that "[Default Applications]\r" from a
    // file with CRLF line ends still equals the group name.
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool IsGroupHeader(std::string_view line)
{
    const std::string_view trimmed = Trimmed(line);
    return !trimmed.empty() && trimmed.front() == '[';
}

// A final newline yields no extra empty line: "a\nb\n" gives two lines, "a\n\nb" gives three and
// empty text none. WithDefaultApplication relies on this when it puts a newline after every line,
// or the list would grow at each pass.
std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

XdgFileType RuruXdgFileType(std::string programPath)
{
    // The values are matched to the members of XdgFileType by position. Nearly all are strings, so
    // a change in the member order would still compile and mix them up.
    return {"application/x-velorin-ruru", "*.vlr",       kFileHeader, "Ruru File",
            std::move(programPath),       "velorin-ruru"};
}

// Every value from `type` is escaped before it goes in, as a quote or an ampersand would otherwise
// break the XML. The icon name is the same type.name that DesktopEntryText writes as Icon, so both
// find the same picture.
std::string MimePackageText(const XdgFileType& type)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
           "  <mime-type type=\"" +
           XmlEscaped(type.mimeType) +
           "\">\n"
           "    <comment>" +
           XmlEscaped(type.comment) +
           "</comment>\n"
           "    <sub-class-of type=\"text/plain\"/>\n"
           "    <icon name=\"" +
           XmlEscaped(type.name) +
           "\"/>\n"
           "    <glob pattern=\"" +
           XmlEscaped(type.glob) +
           "\"/>\n"
           "    <magic priority=\"50\">\n"
           "      <match type=\"string\" offset=\"0\" value=\"" +
           XmlEscaped(type.magic) +
           "\"/>\n"
           "    </magic>\n"
           "  </mime-type>\n"
           "</mime-info>\n";
}

// Works in two passes, the argument quoting first and the string escapes second. The path /opt/my
// $x/r becomes "/opt/my \$x/r" with its quotes in the first pass and "/opt/my \\$x/r" in the
// second. A path such as /opt/50%/r needs no quotes and only has its percent sign doubled.
std::optional<std::string> ExecArgument(std::string_view path)
{
    if (path.empty() || !IsValidUtf8(path) || HasControlCharacter(path))
        return std::nullopt;
    constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
    const bool quoted = path.find_first_of(kReserved) != std::string_view::npos;
    std::string argument;
    for (const char c : path) {
        // These four keep a special meaning inside double quotes; the other reserved characters
        // are covered by the quotes alone.
        if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\'))
            argument += '\\';
        argument += c;
        if (c == '%') // a literal percent sign, not a field code
            argument += '%';
    }
    if (quoted)
        argument = "\"" + argument + "\"";
    // The string escapes come on top: every backslash of the quoting is itself escaped.
    std::string value;
    // A backslash in the path thus ends up as four: two from the quoting, each doubled here.
    for (const char c : argument) {
        if (c == '\\')
            value += '\\';
        value += c;
    }
    return value;
}

std::optional<std::string> DesktopEntryText(const XdgFileType& type)
{
    const std::optional<std::string> exec = ExecArgument(type.programPath);
    if (!exec)
        return std::nullopt;
    // The %f stands apart from the path, outside its quotes, because a field code within a quoted
    // argument is not expanded reliably.
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Velorin Ruru\n"
           "GenericName=To-do List\n"
           "Comment=Keep to-do lists of tasks in categories\n"
           "Exec=" +
           *exec +
           " %f\n"
           "Icon=" +
           type.name +
           "\n"
           "Terminal=false\n"
           "Categories=Office;ProjectManagement;\n"
           "Keywords=todo;task;list;project;\n"
           "MimeType=" +
           type.mimeType + ";\n";
}

// Goes through the lines once and replaces the type's first entry where it stands; without one, a
// new entry is inserted at the remembered place. Running it on its own result changes nothing,
// which lets the registration leave an up-to-date file alone.
std::string WithDefaultApplication(std::string_view list, std::string_view mimeType,
                                   std::string_view desktopId)
{
    const std::string entry = std::string(mimeType) + "=" + std::string(desktopId);
    std::vector<std::string> kept;
    bool inDefaults = false;
    bool inFirstDefaults = false;
    bool defaultsSeen = false;
    bool found = false;
    std::size_t insertAt = 0; // after the last non-blank line of the first defaults group
    for (std::string& line : SplitLines(list)) {
        if (IsGroupHeader(line)) {
            // Any other group header ends the defaults, so an entry for the same type under
            // another group is kept.
            inDefaults = Trimmed(line) == kDefaultGroup;
            // The defaults group may occur twice; entries are matched in both, but a new one goes
            // into the first.
            inFirstDefaults = inDefaults && !defaultsSeen;
            defaultsSeen = defaultsSeen || inDefaults;
        } else if (inDefaults) {
            const std::size_t equals = line.find('=');
            if (equals != std::string::npos &&
                Trimmed(std::string_view(line).substr(0, equals)) == mimeType) {
                // The first occurrence becomes ours; a later one would override it, so it goes.
                if (found)
                    continue;
                found = true;
                // The whole line is replaced, including any further programs listed after the
                // first.
                line = entry;
            }
        }
        kept.push_back(std::move(line));
        // The header itself counts as a non-blank line, so an empty group gets its entry right
        // below the header. Blank lines that separate it from the next group stay behind the new
        // entry.
        if (inFirstDefaults && !Trimmed(kept.back()).empty())
            insertAt = kept.size();
    }
    if (!found) {
        if (!defaultsSeen) {
            // Sets the new group apart with one blank line, unless the list is empty or already
            // ends with one.
            if (!kept.empty() && !Trimmed(kept.back()).empty())
                kept.emplace_back();
            kept.emplace_back(kDefaultGroup);
            insertAt = kept.size();
        }
        kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(insertAt), entry);
    }
    std::string text;
    for (const std::string& line : kept)
        text += line + "\n";
    return text;
}

} // namespace ruru
