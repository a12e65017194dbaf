// Syncthing keeps the losing side of a file changed on two devices beside it, as
// NAME.sync-conflict-YYYYMMDD-HHMMSS-DEVICE.EXT (for "list.vlr": "list.sync-conflict-
// 20240501-093000-ABCDEF1.vlr"). These find such copies of one file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ruru {

// True when `name` (a file part) is a conflict copy of the file named `fileName`.
bool IsConflictCopyName(std::string_view name, std::string_view fileName);

// The conflict copies of the file at `path` in its folder, as full paths in name order (the
// oldest first); none when the folder cannot be read.
std::vector<std::string> FindConflictCopies(const std::string& path);

} // namespace ruru
