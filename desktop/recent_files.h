// The desktop's list of recently used files (the freedesktop recently-used list, which GTK,
// KDE and the file managers share): an XBEL file of bookmarks, each with its time stamps, its
// MIME type and the programs that used it. This program reads the lists of its own type from
// it and adds the ones it opens or saves, leaving every other program's bookmark as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ruru {

inline constexpr std::size_t kRecentListCount = 10; // lists the File menu offers

// dataHome + "recently-used.xbel"; empty when dataHome is unknown (empty).
std::string RecentlyUsedPath(const std::string& dataHome);

// The local files of the text's bookmarks that have `mimeType` or the ".vlr" extension, newest
// first (the later of the modified and visited stamps), at most `count`. Empty when the text
// is not a readable XBEL file.
std::vector<std::string> RecentListsInXbel(std::string_view text, std::string_view mimeType,
                                           std::size_t count);

// The text with `path` (absolute) recorded as used by this program at `stamp` (ISO 8601, UTC):
// its bookmark gets the new modified and visited stamps and this program's use counted, or a
// bookmark is added before the end of the list. Every other byte stays. An empty text (a
// missing file) gives a new list; nullopt when the text is not XBEL this reader can change.
std::optional<std::string> XbelWithRecentList(std::string_view text, std::string_view path,
                                              std::string_view mimeType, std::string_view stamp);

// Now, as the recently-used list writes its stamps ("2026-12-17T22:10:05.123456Z").
std::string RecentStampNow();

struct RecentList {
    std::string path;
    bool exists = false; // a file is there now; the menu greys the others
};

// RecentListsInXbel of the file at `xbelPath`; empty when it is missing or cannot be read.
std::vector<RecentList> ReadRecentLists(const std::string& xbelPath, std::string_view mimeType);

struct RecentListResult {
    bool ok = false;
    std::string message; // why not
};

// Records `path` in the file at `xbelPath` (XbelWithRecentList) and replaces the file at once.
// A missing (or empty) file is created; a file that cannot be read or is not XBEL is left as
// it is, as it holds the other programs' lists too.
RecentListResult AddRecentList(const std::string& xbelPath, std::string_view path, std::string_view mimeType,
                               std::string_view stamp);

} // namespace ruru
