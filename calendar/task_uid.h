// The UID of a task's VTODO while no sync state keeps one: derived from the list's path and
// the task's place in it, so exporting an unchanged list again gives the same UIDs and a
// calendar program that imports it twice updates its tasks instead of doubling them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ruru {

// A UUID (version 8, RFC 9562) made of two mixed 64-bit FNV-1a hashes of the path and position.
std::string TaskUid(std::string_view listPath, std::size_t position);

} // namespace ruru
