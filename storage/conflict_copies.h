// Syncthing keeps the losing side of a file changed on two devices beside it, as
// NAME.sync-conflict-YYYYMMDD-HHMMSS-DEVICE.EXT (for "list.vlr": "list.sync-conflict-
// 20240501-093000-ABCDEF1.vlr"). These find such copies of one file.
#pragma once

#include "model/document.h"

#include <string>
#include <string_view>
#include <vector>

namespace ruru {

// True when `name` (a file part) is a conflict copy of the file named `fileName`.
bool IsConflictCopyName(std::string_view name, std::string_view fileName);

// The conflict copies of the file at `path` in its folder, as full paths in name order (the
// oldest first); none when the folder cannot be read. Only regular files count: a synced
// folder can carry a symbolic link to any file of this machine, or a named pipe.
std::vector<std::string> FindConflictCopies(const std::string& path);

// Reads the copy at `path` into `doc` as a regular file, never through a symbolic link (it may
// have been swapped for one since it was found). False with `why` when it cannot be read.
bool ReadConflictCopy(const std::string& path, RuruDocument& doc, std::string& why);

} // namespace ruru
