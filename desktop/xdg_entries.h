// The texts of a freedesktop file-type registration: the shared-mime-info package, the
// desktop entry and the default-application list. Pure text functions, so each quoting and
// merging rule is tested alone and the installed package ships the very same texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ruru {

struct XdgFileType {
    std::string mimeType;    // "application/x-velorin-ruru"
    std::string glob;        // "*.vlr"
    std::string magic;       // bytes every such file starts with
    std::string comment;     // the type's description
    std::string programPath; // what the desktop entry starts, with the file as its one argument
    std::string name;        // the program's file name: names the desktop entry, icon and mime package
    std::string DesktopId() const { return name + ".desktop"; }
};

// The to-do file type as this program registers it, started by programPath.
XdgFileType RuruXdgFileType(std::string programPath);

// The mime package (XML) that defines the type by its glob and by its magic at offset 0.
std::string MimePackageText(const XdgFileType& type);

// The program path as one argument of an Exec key, quoted and escaped by the desktop entry
// rules; nullopt when the path cannot be written in a desktop entry at all (not UTF-8, or
// holding a control character).
std::optional<std::string> ExecArgument(std::string_view path);

// The desktop entry that starts the program with the opened file; nullopt as ExecArgument.
std::optional<std::string> DesktopEntryText(const XdgFileType& type);

// `list` (a mimeapps.list, possibly empty) with the type's default application set to
// desktopId in [Default Applications]; every other line stays as it was.
std::string WithDefaultApplication(std::string_view list, std::string_view mimeType,
                                   std::string_view desktopId);

} // namespace ruru
