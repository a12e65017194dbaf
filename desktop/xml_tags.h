// A well-formedness check of an XML file that also says where each tag lies, so a program can
// change a few attribute values or insert an element and leave every other byte as it was.
// No DTD, no namespaces resolved: names are compared as written ("bookmark:application").
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ruru {

struct XmlAttribute {
    std::string name;
    std::string value;          // entities resolved
    std::size_t valueBegin = 0; // the raw value's bytes in the text, quotes excluded
    std::size_t valueEnd = 0;   // (exclusive)
};

struct XmlTag {
    enum class Kind { Start, End, Empty };
    Kind kind = Kind::Start;
    std::string name;
    std::size_t begin = 0; // the '<'
    std::size_t end = 0;   // after the '>' (exclusive)
    int depth = 0;         // 0 for the root element and its end tag
    std::vector<XmlAttribute> attributes;

    const XmlAttribute* Find(std::string_view attribute) const; // null when absent
};

// Every start, end and empty-element tag in document order; nullopt when the text is not
// well-formed XML (unbalanced or mismatched tags, a bad name or attribute, an unknown entity,
// a '<' in a value, text or a second element beside the root, no root at all).
std::optional<std::vector<XmlTag>> ScanXmlTags(std::string_view text);

} // namespace ruru
