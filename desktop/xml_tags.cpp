/*
 * Reads XML in one forward pass and returns its tags in document order, or nothing as soon as a
 * check fails. ScanXmlTags checks the text before each "<", then skips declarations, comments and
 * CDATA or reads a tag. Its helpers share one Scanner, whose position each of them moves on. A
 * stack of open element names pairs the tags and gives their depth. Positions in the result count
 * bytes of the text passed in, so they can be used to cut pieces out of it.
 */
#include "desktop/xml_tags.h"

#include "desktop/xml_text.h"

#include <string_view>
#include <unordered_set>

namespace ruru {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Bytes of UTF-8 sequences count as name characters: the names this reader looks for are
// ASCII, and any other is only carried along.
bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// Digits, "-" and "." may follow in a name but not begin it.
bool IsNameStart(char c)
{
    return IsNameCharacter(c) && c != '-' && c != '.' && !(c >= '0' && c <= '9');
}

// Holds a view, so the text must outlive it. The position must not pass the end of the text, as
// substr throws there; it is therefore moved only over characters already matched.
struct Scanner {
    std::string_view text;
    std::size_t at = 0;

    bool AtEnd() const { return at >= text.size(); }
    bool Starts(std::string_view prefix) const { return text.substr(at, prefix.size()) == prefix; }
    void SkipSpace()
    {
        while (!AtEnd() && IsSpace(text[at]))
            ++at;
    }
    std::string_view Name()
    {
        const std::size_t start = at;
        // An empty result means no name starts here, and the position has not moved.
        if (AtEnd() || !IsNameStart(text[at]))
            return {};
        while (!AtEnd() && IsNameCharacter(text[at]))
            ++at;
        return text.substr(start, at - start);
    }
    // Moves past the next `close`; false when there is none.
    bool SkipPast(std::string_view close)
    {
        const std::size_t found = text.find(close, at);
        if (found == std::string_view::npos)
            return false;
        at = found + close.size();
        return true;
    }
};

// A DOCTYPE, possibly with an internal subset in brackets; declarations in the subset are
// skipped, not read.
bool SkipDoctype(Scanner& scan)
{
    const std::size_t close = scan.text.find('>', scan.at);
    const std::size_t bracket = scan.text.find('[', scan.at);
    // Only a bracket before the first ">" opens a subset. In <!DOCTYPE a [<!ENTITY b "c">]> the
    // first ">" belongs to the inner declaration, so the scan goes on from the bracket.
    if (bracket != std::string_view::npos && bracket < close) {
        scan.at = bracket;
        return scan.SkipPast("]") && (scan.SkipSpace(), scan.Starts(">")) && scan.SkipPast(">");
    }
    return scan.SkipPast(">");
}

// The attributes and the closing "/>" or ">" of a start tag, the name already read. Names are
// checked for repeats by hash, so that a tag of a great many attributes takes no longer to
// read than as many tags of one.
bool ReadAttributes(Scanner& scan, XmlTag& tag)
{
    // The views point into the scanned text and not into tag.attributes, so they stay valid while
    // that vector grows.
    std::unordered_set<std::string_view> names;
    while (true) {
        const std::size_t before = scan.at;
        scan.SkipSpace();
        if (scan.Starts("/>")) {
            scan.at += 2;
            tag.kind = XmlTag::Kind::Empty;
            return true;
        }
        if (scan.Starts(">")) {
            scan.at += 1;
            return true;
        }
        if (scan.at == before)
            return false; // attributes are apart by white space
        XmlAttribute attribute;
        const std::string_view name = scan.Name();
        if (name.empty() || !names.insert(name).second)
            return false;
        attribute.name = std::string(name);
        scan.SkipSpace();
        if (!scan.Starts("="))
            return false;
        ++scan.at;
        scan.SkipSpace();
        if (scan.AtEnd() || (scan.text[scan.at] != '"' && scan.text[scan.at] != '\''))
            return false;
        const char quote = scan.text[scan.at++];
        // The two positions enclose the raw value without its quotes, while attribute.value is
        // unescaped. In <a b="x&amp;y"> they are 6 and 13, and the value is x&y.
        attribute.valueBegin = scan.at;
        const std::size_t close = scan.text.find(quote, scan.at);
        if (close == std::string_view::npos)
            return false;
        const std::string_view raw = scan.text.substr(scan.at, close - scan.at);
        std::optional<std::string> value = XmlUnescaped(raw);
        // The search is in the raw text because a "<" written as &lt; is allowed and would show up
        // after unescaping.
        if (raw.find('<') != std::string_view::npos || !value)
            return false;
        attribute.value = std::move(*value);
        attribute.valueEnd = close;
        scan.at = close + 1;
        tag.attributes.push_back(std::move(attribute));
    }
}

// Character data between tags: entities must be known, and only white space may stand
// outside the root element.
bool CheckText(std::string_view text, bool insideRoot)
{
    if (!insideRoot)
        return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
    // XML forbids "]]>" in plain text. The unescaped text is dropped; only whether it could be
    // made counts.
    return text.find("]]>") == std::string_view::npos && XmlUnescaped(text).has_value();
}

} // namespace

const XmlAttribute* XmlTag::Find(std::string_view attribute) const
{
    for (const XmlAttribute& candidate : attributes) {
        if (candidate.name == attribute)
            return &candidate;
    }
    // The pointer returned above leads into `attributes` and is valid only until that vector
    // changes.
    return nullptr;
}

std::optional<std::vector<XmlTag>> ScanXmlTags(std::string_view text)
{
    Scanner scan{text};
    // The byte order mark is passed over but still counted in all positions.
    if (scan.Starts("\xEF\xBB\xBF"))
        scan.at = 3;
    std::vector<XmlTag> tags;
    // Names of the elements started and not yet ended, the innermost last.
    std::vector<std::string> open;
    bool rootSeen = false;
    while (!scan.AtEnd()) {
        const std::size_t lt = text.find('<', scan.at);
        const std::size_t textEnd = lt == std::string_view::npos ? text.size() : lt;
        if (!CheckText(text.substr(scan.at, textEnd - scan.at), !open.empty()))
            return std::nullopt;
        // The rest was plain text and is already checked; the test after the loop decides whether
        // the document is complete.
        if (lt == std::string_view::npos)
            break;
        scan.at = lt;
        if (scan.Starts("<?")) {
            if (!scan.SkipPast("?>"))
                return std::nullopt;
            continue;
        }
        if (scan.Starts("<!--")) {
            // Moves past the opening first, or "<!-->" would be taken as a whole comment by its
            // own dashes.
            scan.at += 4;
            if (!scan.SkipPast("-->"))
                return std::nullopt;
            continue;
        }
        if (scan.Starts("<![CDATA[")) {
            // CDATA is text and so needs an open element, but its content is not checked for
            // entities.
            if (open.empty() || !scan.SkipPast("]]>"))
                return std::nullopt;
            continue;
        }
        if (scan.Starts("<!DOCTYPE")) {
            if (rootSeen || !SkipDoctype(scan))
                return std::nullopt;
            continue;
        }
        XmlTag tag;
        tag.begin = lt;
        ++scan.at;
        if (scan.Starts("/")) {
            ++scan.at;
            tag.kind = XmlTag::Kind::End;
            tag.name = std::string(scan.Name());
            scan.SkipSpace();
            // The empty test must come first, as back() needs an element. A missing name fails
            // too, since no empty name is ever put on the stack.
            if (open.empty() || tag.name != open.back() || !scan.Starts(">"))
                return std::nullopt;
            ++scan.at;
            // Taken off before the depth is read, so both tags of an element get the same depth:
            // in <a><b/></a> the depths are 0, 1 and 0.
            open.pop_back();
            tag.depth = static_cast<int>(open.size());
        } else {
            tag.name = std::string(scan.Name());
            // With nothing open and a root already seen, this would be a second root element.
            if (tag.name.empty() || (open.empty() && rootSeen) || !ReadAttributes(scan, tag))
                return std::nullopt;
            rootSeen = true;
            tag.depth = static_cast<int>(open.size());
            // An empty tag has no end tag to wait for, so it stays off the stack.
            if (tag.kind == XmlTag::Kind::Start)
                open.push_back(tag.name);
        }
        tag.end = scan.at;
        tags.push_back(std::move(tag));
    }
    // Refuses text without any element, empty text included, and elements left open at the end.
    if (!rootSeen || !open.empty())
        return std::nullopt;
    return tags;
}

} // namespace ruru
