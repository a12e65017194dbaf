// Removing a task's attached file at the user's request: exactly the one path the task names,
// never a folder and never the target behind a link.
#pragma once

#include <string>
#include <string_view>

namespace ruru {

// The path a task's attached file names when there is something Delete Task may remove there:
// a file or a symbolic link (the link itself), never a folder; empty otherwise. A relative
// path is taken inside programFolder.
std::string RemovableAttachedFile(std::string_view programFolder, std::string_view path);

// Unlinks what RemovableAttachedFile names. False when nothing was removed.
bool RemoveAttachedFile(std::string_view programFolder, std::string_view path);

} // namespace ruru
