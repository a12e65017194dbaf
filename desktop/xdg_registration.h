// The freedesktop registration of a file type in the user's own folders, which stands in for
// the system registry on Linux: the mime package, the program's icons, its desktop entry, the
// default application for the type, and the refreshed caches. Files whose content is already
// right are left alone and the caches are rebuilt only after a change, so registering at every
// start-up costs a few small reads.
#pragma once

#include "desktop/program_places.h"
#include "desktop/xdg_entries.h"

#include <string>
#include <vector>

namespace ruru {

// The registered program is this executable name in the program folder, whatever name the
// running one has.
inline constexpr const char* kProgramFileName = "velorin-ruru";

// The box every failed step shows.
inline constexpr const char* kRegistrationErrorTitle = "Fehler";
inline constexpr const char* kRegistrationErrorText = "Ein Fehler ist aufgetreten";

// Registers `type` under folders.dataHome and folders.configHome, taking the icons from
// iconTheme (a folder laid out as hicolor/<size>/apps/<name>.png). Every step runs; the result
// names each step that failed, one line each, and is empty when all were done. A cache tool
// that is not installed is skipped.
std::vector<std::string> RegisterXdgFileType(const XdgFileType& type, const UserFolders& folders,
                                             const std::string& iconTheme);

} // namespace ruru
