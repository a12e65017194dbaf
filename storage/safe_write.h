// Replaces a file's contents all at once or not at all: the bytes go to a temporary file in the
// same folder, which is synced and renamed over the target (QSaveFile). A symlinked target
// stays a link and the target's permission bits are kept.
#pragma once

#include "storage/todo_format.h"

#include <functional>
#include <string>

namespace ruru {

struct WriteResult {
    bool ok = false;
    std::string message; // why it failed, for the user; empty on success
};

// Calls `produce` with a sink for the new contents; a false from `produce` or any failed write,
// sync or rename leaves the old file byte-identical.
WriteResult ReplaceFile(const std::string& path, const std::function<bool(const ChunkWrite&)>& produce);

// Creates the folder of a file path and its parents; false when that failed.
bool CreateParentFolders(const std::string& filePath);

} // namespace ruru
