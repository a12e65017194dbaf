// The name rules of the to-do files: parts of a name, the command-line check, the name a save
// uses and where a relative name points. Pure text functions, so every rule is testable alone.
#pragma once

#include <string>
#include <string_view>

namespace ruru {

// A double quote at the very beginning is skipped and the name ends at any further double
// quote; the parts below are taken from what remains.
std::string_view Unquoted(std::string_view name);

// Everything up to and including the last '/'; empty when there is none.
std::string FolderPart(std::string_view name);
// Everything after the last '/'.
std::string FilePart(std::string_view name);
// What follows the last '.', unless a '/' comes after that dot; empty without such a dot.
std::string Extension(std::string_view name);

// False when the file part is empty or holds one of  " * / : < > ? \ |
bool IsValidCommandLineName(std::string_view name);

// Folder part + file part, with ".vlr" appended unless the extension is exactly "vlr".
std::string SavePath(std::string_view name);

// The folder with a '/' appended when it does not end with one; empty stays empty.
std::string WithTrailingSlash(std::string folder);

// An absolute name stays as it is; a relative one is taken inside programFolder.
std::string ResolvePath(std::string_view programFolder, std::string_view name);

// Why no file can have a name: the system's calls take names as C strings, NAME_MAX bytes at
// most between slashes and under PATH_MAX bytes in all.
enum class NameFault { None, NulByte, TooLong };
NameFault FileNameFault(std::string_view name);

} // namespace ruru
