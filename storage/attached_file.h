// Removing a task's attached file at the user's request: exactly the one path the task names,
// never a folder and never the target behind a link.
#pragma once

#include <string_view>

namespace ruru {

// A relative path is taken inside programFolder. A symbolic link is removed itself; a folder
// (or a missing path) is left alone. False when nothing was removed; callers stay silent.
bool RemoveAttachedFile(std::string_view programFolder, std::string_view path);

} // namespace ruru
