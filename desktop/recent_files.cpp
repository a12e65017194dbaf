// Changes to the list are made as edits of its text at the places the scanner found, never by
// writing it out again from what was read: another program's bookmark, its groups, icons,
// private flags and the file's layout reach the new file byte for byte.
#include "desktop/recent_files.h"

#include "desktop/file_uri_list.h"
#include "desktop/xdg_registration.h"
#include "desktop/xml_tags.h"
#include "desktop/xml_text.h"
#include "storage/file_input.h"
#include "storage/safe_write.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <limits>
#include <sys/stat.h>

namespace ruru {

namespace {

using Stamp = std::int64_t; // microseconds since 1970, UTC
// The lowest Stamp there is, so std::max in ParseXbel lets a stamp that parsed win over it, and a
// bookmark without a usable stamp sorts behind the dated ones.
constexpr Stamp kNoStamp = std::numeric_limits<Stamp>::min();

constexpr std::string_view kOwner = "http://freedesktop.org";
// Characters a GTK program leaves as they are in a file URI, so both write the same href.
constexpr std::string_view kUriPlain = "!$&'()*+,:=@";

// Indexes into Xbel::tags rather than offsets in the text; the tags at those indexes hold the
// offsets that edits are made at.
struct Bookmark {
    std::size_t first = 0; // index of its start tag
    std::size_t last = 0;  // index of its end tag; first for an empty element
    std::string path;      // empty: not a local file
    std::string mimeType;
    Stamp stamp = kNoStamp; // the later of modified and visited
};

// The bookmarks point into `tags` by index, and the tags' offsets fit just the text that was
// scanned, so an Xbel has to be used together with that same text and its tags left in place.
struct Xbel {
    std::vector<XmlTag> tags;
    std::vector<Bookmark> bookmarks;
};

// Reads exactly `count` ASCII digits from `at`; a sign, a blank or a range running past the end
// gives nullopt, so callers need no length check of their own.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count)
{
    if (at + count > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day)
{
    // The year is counted from March, which puts the leap day last; January and February belong to
    // the year before. 1970-01-01 becomes year 1969, era 4, year 369 of the era, day 306, so
    // 584388 + 135080 - 719468 = 0.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so a negative year is shifted first to round down: January
    // of year 0000 becomes year -1, which gives era -1 and year 399 of it.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0 for March,
    // 31 for April, 61 for May.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// "YYYY-MM-DDTHH:MM:SS", a fraction, then "Z" or an offset; kNoStamp when it is not one.
Stamp ParseStamp(std::string_view text)
{
    const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    // The digit checks have to stand first: seconds found at 17 and 18 prove the text has at least
    // 19 characters, so the separators can be indexed after them. Second 60 is let through for a
    // leap second and counts as the first second of the next minute.
    if (!year || !month || !day || !hour || !minute || !second || text[4] != '-' || text[7] != '-' ||
        text[10] != 'T' || text[13] != ':' || text[16] != ':' || *month < 1 || *month > 12 || *day < 1 ||
        *day > 31 || *hour > 23 || *minute > 59 || *second > 60)
        return kNoStamp;
    std::size_t at = 19;
    Stamp micro = 0;
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        // The first digit is worth 100000 microseconds and each further one a tenth of that: ".5"
        // gives 500000 and ".123456" gives 123456. After six digits the scale is 0, so finer
        // digits are read past and add nothing.
        Stamp scale = 100000;
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            micro += (text[at] - '0') * scale;
            scale /= 10;
        }
    }
    // Stays 0 for "Z" and also for a stamp that names no zone, which is thus taken as UTC.
    Stamp offset = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const auto hours = Digits(text, at + 1, 2), minutes = Digits(text, at + 4, 2);
        if (!hours || !minutes)
            return kNoStamp;
        // Seconds that local time is ahead of UTC, subtracted below: 12:00:00+02:00 has offset
        // 7200 and becomes 10:00:00 UTC. The minutes are looked for one character after the hours,
        // where the colon stands between them.
        offset = (text[at] == '+' ? 1 : -1) * (*hours * 3600 + *minutes * 60);
    }
    const Stamp seconds =
        DaysFromCivil(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second - offset;
    return seconds * 1000000 + micro;
}

// The local path of a file URI; nullopt for any other.
std::optional<std::string> FileUriPath(std::string_view href)
{
    // A "%00" in the URI decodes to a NUL, at which a call taking path.c_str() would stop and look
    // at a different, shorter path; such a URI counts as no local file.
    std::optional<FileUri> uri = ParseFileUri(href);
    if (!uri || !IsLocalHost(uri->host) || uri->path.find('\0') != std::string::npos)
        return std::nullopt;
    return std::move(uri->path);
}

// The root must be a start tag: an empty <xbel/> is refused, as it has no end tag for
// XbelWithRecentList to insert a bookmark before.
std::optional<Xbel> ParseXbel(std::string_view text)
{
    std::optional<std::vector<XmlTag>> tags = ScanXmlTags(text);
    if (!tags || tags->front().name != "xbel" || tags->front().kind != XmlTag::Kind::Start)
        return std::nullopt;
    Xbel xbel{std::move(*tags), {}};
    const std::vector<XmlTag>& all = xbel.tags;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Depth 1 is directly under the root, so a bookmark nested in another element is passed
        // over.
        if (all[i].depth != 1 || all[i].name != "bookmark" || all[i].kind == XmlTag::Kind::End)
            continue;
        Bookmark bookmark;
        bookmark.first = i;
        bookmark.last = i;
        if (all[i].kind == XmlTag::Kind::Start) {
            // Tags inside the bookmark lie deeper than 1, so the first end tag at depth 1 is its
            // own. The loop has no bound of its own and needs the scanned tags to hold an end tag
            // for each start tag.
            while (all[bookmark.last].depth != 1 || all[bookmark.last].kind != XmlTag::Kind::End)
                ++bookmark.last;
        }
        // A bookmark that is no local file stays in the vector with an empty path; IsList turns it
        // down, and it cannot equal the absolute path being added.
        if (const XmlAttribute* href = all[i].Find("href"))
            bookmark.path = FileUriPath(href->value).value_or(std::string());
        for (const char* name : {"modified", "visited"}) {
            // A missing or malformed stamp leaves the other one standing, since kNoStamp loses to
            // it.
            if (const XmlAttribute* stamp = all[i].Find(name))
                bookmark.stamp = std::max(bookmark.stamp, ParseStamp(stamp->value));
        }
        // For an empty element `last` equals `i`, so the loop does not run. If several MIME types
        // are given, the last one stays.
        for (std::size_t k = i + 1; k < bookmark.last; ++k) {
            if (all[k].name == "mime:mime-type" && all[k].kind != XmlTag::Kind::End) {
                if (const XmlAttribute* type = all[k].Find("type"))
                    bookmark.mimeType = type->value;
            }
        }
        // Continues after the end tag, so the tags inside the bookmark are not looked at again.
        i = bookmark.last;
        xbel.bookmarks.push_back(std::move(bookmark));
    }
    return xbel;
}

// The MIME type is enough by itself; the extension catches files that another program recorded
// under a different type.
bool IsList(const Bookmark& bookmark, std::string_view mimeType)
{
    if (bookmark.path.empty())
        return false;
    if (bookmark.mimeType == mimeType)
        return true;
    const std::string& path = bookmark.path;
    // Without this check the subtraction below would wrap for a shorter path and substr would
    // throw.
    if (path.size() < 4)
        return false;
    std::string extension = path.substr(path.size() - 4);
    // Lowers ASCII letters by hand so the locale has no say: "/a/B.VLR" matches ".vlr".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return extension == ".vlr";
}

// Brings its own leading space, so it can follow an element's name or another attribute directly.
std::string Attribute(std::string_view name, std::string_view value)
{
    return " " + std::string(name) + "=\"" + XmlEscaped(value) + "\"";
}

std::string ApplicationElement(std::string_view stamp, std::string_view count)
{
    // TouchBookmark looks for this same name, so the entry written here is the one whose count
    // goes up at the next use. The "%u" is the place where the launching program puts the file's
    // URI.
    const std::string name = kProgramFileName;
    return "<bookmark:application" + Attribute("name", name) + Attribute("exec", "'" + name + " %u'") +
           Attribute("modified", stamp) + Attribute("count", count) + "/>";
}

// A whole bookmark as GTK lays one out; `href` and `added` already escaped.
std::string BookmarkElement(std::string_view href, std::string_view added, std::string_view mimeType,
                            std::string_view stamp)
{
    // `href` and `added` bypass Attribute because they may be raw bytes of an older tag; escaping
    // them again would turn "&amp;" into "&amp;amp;".
    return "  <bookmark href=\"" + std::string(href) + "\" added=\"" + std::string(added) + "\"" +
           Attribute("modified", stamp) + Attribute("visited", stamp) +
           ">\n"
           "    <info>\n"
           "      <metadata owner=\"" +
           std::string(kOwner) +
           "\">\n"
           "        <mime:mime-type" +
           Attribute("type", mimeType) +
           "/>\n"
           "        <bookmark:applications>\n"
           "          " +
           ApplicationElement(stamp, "1") +
           "\n"
           "        </bookmark:applications>\n"
           "      </metadata>\n"
           "    </info>\n"
           "  </bookmark>\n";
}

// Binds the bookmark: and mime: prefixes that BookmarkElement uses, and ends with a newline so the
// first bookmark starts on its own line.
constexpr std::string_view kNewXbelHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xbel version=\"1.0\"\n"
    "      xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\"\n"
    "      xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\"\n"
    ">\n";

// Offsets refer to the text before any edit; the edits of one list must not overlap.
struct Edit {
    std::size_t begin = 0;
    std::size_t end = 0; // (exclusive); begin for an insertion
    std::string text;
};

std::string Applied(std::string_view text, std::vector<Edit> edits)
{
    // Working from the back keeps the offsets of the edits still to come valid: one at 50 is done
    // before one at 10 can shift it. Insertions at the same place run in list order, so the later
    // one ends up in front.
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.begin > b.begin; });
    std::string out(text);
    for (const Edit& edit : edits)
        out.replace(edit.begin, edit.end - edit.begin, edit.text);
    return out;
}

// Replaces the attribute's value, or adds the attribute at the end of the tag.
void SetAttribute(const XmlTag& tag, std::string_view name, std::string_view value, std::vector<Edit>& edits)
{
    if (const XmlAttribute* attribute = tag.Find(name)) {
        // The range lies between the quotes, so the tag keeps its own quote characters.
        edits.push_back({attribute->valueBegin, attribute->valueEnd, XmlEscaped(value)});
        return;
    }
    // Steps back over "/>" or ">": for "<a/>" beginning at 0, `end` is 4 and the attribute goes in
    // at 2.
    const std::size_t at = tag.end - (tag.kind == XmlTag::Kind::Empty ? 2 : 1);
    edits.push_back({at, at, Attribute(name, value)});
}

std::string NextCount(const XmlAttribute* count)
{
    // Up to nine digits are accepted, so std::stoll can neither throw nor overflow: "7" gives "8".
    // A missing, empty, longer or non-numeric count starts again at 1.
    long long value = 0;
    if (count != nullptr && !count->value.empty() && count->value.size() < 10 &&
        count->value.find_first_not_of("0123456789") == std::string::npos)
        value = std::stoll(count->value);
    return std::to_string(value + 1);
}

// Marks an existing bookmark used now; false when it has no list of applications to join (the
// caller then writes it anew).
bool TouchBookmark(std::string_view text, const Xbel& xbel, const Bookmark& bookmark, std::string_view stamp,
                   std::vector<Edit>& edits)
{
    const XmlTag& start = xbel.tags[bookmark.first];
    // Our first entry is preferred; the closing tag of the applications is the fallback, where a
    // new entry can go. An empty <bookmark:applications/> has no closing tag and so counts as no
    // list.
    const XmlTag* ours = nullptr;
    const XmlTag* applicationsEnd = nullptr;
    for (std::size_t k = bookmark.first + 1; k < bookmark.last; ++k) {
        const XmlTag& tag = xbel.tags[k];
        const XmlAttribute* name = tag.Find("name");
        if (tag.name == "bookmark:application" && tag.kind != XmlTag::Kind::End && name != nullptr &&
            name->value == kProgramFileName && ours == nullptr)
            ours = &tag;
        if (tag.name == "bookmark:applications" && tag.kind == XmlTag::Kind::End)
            applicationsEnd = &tag;
    }
    // Returns before the first edit is pushed, so the caller can replace the whole bookmark
    // without an overlap.
    if (ours == nullptr && applicationsEnd == nullptr)
        return false;
    SetAttribute(start, "modified", stamp, edits);
    SetAttribute(start, "visited", stamp, edits);
    if (ours != nullptr) {
        SetAttribute(*ours, "modified", stamp, edits);
        SetAttribute(*ours, "count", NextCount(ours->Find("count")), edits);
        return true;
    }
    // Indented one step further than the closing tag, on a line of its own.
    const std::size_t lineStart = text.rfind('\n', applicationsEnd->begin);
    const std::size_t indentFrom = lineStart == std::string_view::npos ? 0 : lineStart + 1;
    const std::string_view indent = text.substr(indentFrom, applicationsEnd->begin - indentFrom);
    const bool blank = indent.find_first_not_of(" \t") == std::string_view::npos;
    // The closing tag's own indent already stands before the insertion point. With 8 blanks there,
    // the entry gets two more and starts at column 10, and the newline plus 8 blanks put the
    // closing tag back at its place. When other text shares the line, no line break is added.
    const std::string after = blank ? "\n" + std::string(indent) : std::string();
    edits.push_back(
        {applicationsEnd->begin, applicationsEnd->begin, "  " + ApplicationElement(stamp, "1") + after});
    return true;
}

} // namespace

std::string RecentlyUsedPath(const std::string& dataHome)
{
    // Stays empty rather than naming a file in the root folder; ReadRecentLists and AddRecentList
    // take an empty path as unknown.
    if (dataHome.empty())
        return {};
    return dataHome + (dataHome.back() == '/' ? "" : "/") + "recently-used.xbel";
}

std::vector<std::string> RecentListsInXbel(std::string_view text, std::string_view mimeType,
                                           std::size_t count)
{
    const std::optional<Xbel> xbel = ParseXbel(text);
    if (!xbel)
        return {};
    // Pointers into xbel->bookmarks, which stays unchanged for as long as they are used.
    std::vector<const Bookmark*> lists;
    for (const Bookmark& bookmark : xbel->bookmarks) {
        if (IsList(bookmark, mimeType))
            lists.push_back(&bookmark);
    }
    // Of equal stamps the one further down was added later.
    std::stable_sort(lists.begin(), lists.end(), [](const Bookmark* a, const Bookmark* b) {
        return a->stamp != b->stamp ? a->stamp > b->stamp : a->first > b->first;
    });
    std::vector<std::string> paths;
    for (const Bookmark* list : lists) {
        // Tested before adding, so a count of 0 gives an empty result.
        if (paths.size() == count)
            break;
        // The newest bookmark of a path comes first and is kept; a repeated path takes up none of
        // `count`.
        if (std::find(paths.begin(), paths.end(), list->path) == paths.end())
            paths.push_back(list->path);
    }
    return paths;
}

std::optional<std::string> XbelWithRecentList(std::string_view text, std::string_view path,
                                              std::string_view mimeType, std::string_view stamp)
{
    const std::string href = XmlEscaped("file://" + PercentEncoded(path, kUriPlain));
    // A file of nothing but white space is treated like a missing one and gets a complete new
    // list.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return std::string(kNewXbelHead) + BookmarkElement(href, stamp, mimeType, stamp) + "</xbel>\n";
    const std::optional<Xbel> xbel = ParseXbel(text);
    if (!xbel)
        return std::nullopt;
    std::vector<Edit> edits;
    // Compares decoded paths instead of hrefs, so a bookmark that spells '~' as "%7E" is still
    // found and no second one is added. Of several with the same path the first is changed.
    const auto same = std::find_if(xbel->bookmarks.begin(), xbel->bookmarks.end(),
                                   [path](const Bookmark& bookmark) { return bookmark.path == path; });
    if (same == xbel->bookmarks.end()) {
        // The last tag is the root's end tag; the new bookmark goes right before its '<'.
        const std::size_t at = xbel->tags.back().begin;
        edits.push_back({at, at, BookmarkElement(href, stamp, mimeType, stamp)});
    } else if (!TouchBookmark(text, *xbel, *same, stamp, edits)) {
        // Keeps where the bookmark points and when it was first added.
        const XmlTag& start = xbel->tags[same->first];
        const XmlAttribute* oldHref = start.Find("href");
        const XmlAttribute* added = start.Find("added");
        // Copies the attribute's bytes out of the text, still escaped, as BookmarkElement expects
        // them. A bookmark without "added" gets the current stamp.
        const auto raw = [text](const XmlAttribute* attribute, std::string_view otherwise) {
            return attribute == nullptr
                       ? std::string(otherwise)
                       : std::string(
                             text.substr(attribute->valueBegin, attribute->valueEnd - attribute->valueBegin));
        };
        // Its whole lines when it has them to itself, as the new one brings its own.
        const std::size_t lineStart = text.rfind('\n', start.begin) + 1; // 0 when none
        const std::string_view before = text.substr(lineStart, start.begin - lineStart);
        // Starts at the line's beginning if nothing but blanks precede the tag, as the new element
        // has its own indent; otherwise the text before the tag is kept.
        const std::size_t begin =
            before.find_first_not_of(" \t") == std::string_view::npos ? lineStart : start.begin;
        std::size_t end = xbel->tags[same->last].end;
        // The new element ends with a newline, so the old one is taken out with it, which avoids a
        // blank line. When other text precedes the bookmark on its line, the newline stays.
        if (begin == lineStart && end < text.size() && text[end] == '\n')
            ++end;
        edits.push_back(
            {begin, end, BookmarkElement(raw(oldHref, href), raw(added, stamp), mimeType, stamp)});
    }
    return Applied(text, std::move(edits));
}

std::string RecentStampNow()
{
    const auto now = std::chrono::system_clock::now();
    const auto micro = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(micro / 1000000);
    std::tm utc{};
    ::gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    // Adding 1000000 and dropping the first digit keeps leading zeros: 42 microseconds become
    // "1000042" and then "000042".
    const std::string fraction = std::to_string(1000000 + micro % 1000000).substr(1);
    return std::string(text, length) + "." + fraction + "Z";
}

namespace {

// Missing and Unreadable are kept apart because AddRecentList creates a missing file but must
// leave alone one whose contents it could not see.
enum class XbelRead { Read, Missing, Unreadable };

XbelRead ReadXbelFile(const std::string& path, std::string& text)
{
    struct stat info {};
    // ENOENT alone means missing, which includes a missing parent folder; a refused permission,
    // for one, is Unreadable, so no new list is put in that file's place.
    if (::stat(path.c_str(), &info) != 0)
        return errno == ENOENT ? XbelRead::Missing : XbelRead::Unreadable;
    FileInput input;
    if (!OpenInput(path, MissingFile::Fail, input).ok || !ReadAll(input, text))
        return XbelRead::Unreadable;
    return XbelRead::Read;
}

} // namespace

std::vector<RecentList> ReadRecentLists(const std::string& xbelPath, std::string_view mimeType)
{
    std::string text;
    if (xbelPath.empty() || ReadXbelFile(xbelPath, text) != XbelRead::Read)
        return {};
    std::vector<RecentList> lists;
    // A file that is gone keeps its place among the kRecentListCount entries and is merely marked.
    for (std::string& path : RecentListsInXbel(text, mimeType, kRecentListCount)) {
        struct stat info {};
        // stat follows symbolic links, so a link to a regular file counts as existing while a
        // folder does not. This has to run before the path is moved into the result.
        const bool exists = ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
        lists.push_back({std::move(path), exists});
    }
    return lists;
}

RecentListResult AddRecentList(const std::string& xbelPath, std::string_view path, std::string_view mimeType,
                               std::string_view stamp)
{
    if (xbelPath.empty())
        return {false, "no folder for the recently-used list is known"};
    std::string text;
    switch (ReadXbelFile(xbelPath, text)) {
    case XbelRead::Unreadable:
        return {false, xbelPath + " cannot be read"};
    case XbelRead::Missing:
        // The folder may be missing along with the file. `text` is still empty here, which makes
        // XbelWithRecentList start a new list.
        CreateParentFolders(xbelPath);
        break;
    case XbelRead::Read:
        break;
    }
    // The new text is complete before ReplaceFile is called, so a list that cannot be parsed
    // returns here with the file untouched.
    const std::optional<std::string> changed = XbelWithRecentList(text, path, mimeType, stamp);
    if (!changed)
        return {false, xbelPath + " is not a recently-used list this program can read"};
    const WriteResult written =
        ReplaceFile(xbelPath, [&changed](const ChunkWrite& write) { return write(*changed); });
    return {written.ok, written.message};
}

} // namespace ruru
