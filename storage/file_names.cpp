/*
 * Cuts names into folder, file and extension by text alone, without asking the file system. The
 * part functions first pass the name through Unquoted, so no quote reaches their results, while
 * ResolvePath and FileNameFault take the name byte for byte.
 */
#include "storage/file_names.h"

#include <algorithm>
#include <climits>

namespace ruru {

std::string_view Unquoted(std::string_view name)
{
    if (!name.empty() && name.front() == '"')
        name.remove_prefix(1);
    const auto quote = name.find('"');
    if (quote != std::string_view::npos)
        name = name.substr(0, quote);
    return name;
}

std::string FolderPart(std::string_view name)
{
    const std::string_view bare = Unquoted(name);
    const auto slash = bare.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(bare.substr(0, slash + 1));
}

std::string FilePart(std::string_view name)
{
    const std::string_view bare = Unquoted(name);
    const auto slash = bare.rfind('/');
    return std::string(slash == std::string_view::npos ? bare : bare.substr(slash + 1));
}

std::string Extension(std::string_view name)
{
    const std::string_view bare = Unquoted(name);
    const auto dot = bare.rfind('.');
    // In "a.b/c" the dot belongs to the folder, so the name has no extension.
    if (dot == std::string_view::npos || bare.find('/', dot) != std::string_view::npos)
        return {};
    return std::string(bare.substr(dot + 1));
}

bool IsValidCommandLineName(std::string_view name)
{
    const std::string file = FilePart(name);
    return !file.empty() && file.find_first_of("\"*/:<>?\\|") == std::string::npos;
}

std::string SavePath(std::string_view name)
{
    std::string path = FolderPart(name) + FilePart(name);
    // The comparison is case-sensitive: "list.VLR" becomes "list.VLR.vlr", just as "list.txt"
    // becomes "list.txt.vlr".
    if (Extension(name) != "vlr")
        path += ".vlr";
    return path;
}

std::string WithTrailingSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string ResolvePath(std::string_view programFolder, std::string_view name)
{
    if (!name.empty() && name.front() == '/')
        return std::string(name);
    // With an empty programFolder a relative name stays relative to the current directory.
    return WithTrailingSlash(std::string(programFolder)) + std::string(name);
}

NameFault FileNameFault(std::string_view name)
{
    if (name.find('\0') != std::string_view::npos)
        return NameFault::NulByte;
    // PATH_MAX counts the closing NUL, so a name of exactly that many bytes is already too long.
    // NAME_MAX does not count it, hence the plain > below.
    if (name.size() >= PATH_MAX)
        return NameFault::TooLong;
    for (std::size_t start = 0; start < name.size();) {
        // After the last slash find returns npos, which min turns into the end of the name.
        const std::size_t slash = std::min(name.find('/', start), name.size());
        if (slash - start > NAME_MAX)
            return NameFault::TooLong;
        start = slash + 1;
    }
    return NameFault::None;
}

} // namespace ruru
