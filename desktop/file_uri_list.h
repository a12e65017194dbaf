// File URIs as the desktop passes them: one in a bookmark of the recently-used list, a list of
// them in a drop from a file manager (text/uri-list: one URI a line, lines of '#' are
// comments). A path keeps the URI's bytes as they are, so a name in any encoding reaches the
// file system as the file manager spelled it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ruru {

struct FileUri {
    std::string_view host; // empty for "file:///path" and "file:/path"
    std::string path;      // percent-decoded, starting with '/'
};

// "file:" in any letter case, an optional "//host", then an absolute path, whose query or
// fragment is left off; nullopt for any other URI and for a '%' without two hex digits.
std::optional<FileUri> ParseFileUri(std::string_view uri);

// No host, or "localhost" in any letter case.
bool IsLocalHost(std::string_view host);

struct FileUriList {
    std::vector<std::string> paths; // of the local files in order, without trailing '/' (but "/")
    std::size_t otherHosts = 0;     // file URIs of another machine, left out
};

// Lines that are no file URI are left out.
FileUriList ReadFileUriList(std::string_view text);

} // namespace ruru
