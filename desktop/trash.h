// The desktop's trash, as the freedesktop.org trash rules lay it out and file managers read
// it: a trashed file goes to TRASH/files/NAME beside TRASH/info/NAME.trashinfo, which records
// where it came from and when, so the file manager can restore it.
#pragma once

#include <string>

namespace ruru {

struct TrashResult {
    bool ok = false;
    std::string message; // why not, for the user
};

// Moves the file at the absolute `path` to the trash. The home trash is dataHome + "Trash/"
// (dataHome as UserFolders gives it); a file on another file system goes to that file
// system's own $topdir/.Trash-$uid/, as moving it across would copy it. A name already in the
// trash gets a number (NAME.2.EXT). On failure the file stays where it was.
TrashResult MoveToTrash(const std::string& path, const std::string& dataHome);

} // namespace ruru
