// Where the program keeps what it writes: in its own folder, as a portable copy always has,
// when it may write there; in the user's freedesktop folders when it may not (a system-wide
// install), so a read-only program folder costs no message and loses no setting.
#pragma once

#include <string>

namespace ruru {

inline constexpr const char* kUserSubfolder = "velorin-ruru/"; // inside the user's config and data folders

// The user's freedesktop base folders, each absolute and ending with a separator; empty when
// unknown (then nothing falls back to them).
struct UserFolders {
    std::string dataHome;   // $XDG_DATA_HOME, else ~/.local/share/
    std::string configHome; // $XDG_CONFIG_HOME, else ~/.config/
};

// Read from the environment; a relative value counts as unset, as the base directory rules say.
UserFolders UserFoldersFromEnvironment();

// True when the folder (ending with a separator or not) may be written by this process, or
// is missing while the folder that would hold it may be.
bool CanWriteInPlace(const std::string& folder);

// data/config.dat in the program folder, unless that place cannot be written and configHome
// is known: then configHome + "velorin-ruru/config.dat". Folders end with a separator.
std::string SettingsFilePath(const std::string& programFolder, const std::string& configHome);

// SettingsFilePath, with the folder in the user's config folder created on first use.
std::string SettingsFileToUse(const std::string& programFolder, const std::string& configHome);

// The program folder's "projects/", unless that cannot be written and dataHome is known:
// then dataHome + "velorin-ruru/projects/".
std::string ProjectsFolderPath(const std::string& programFolder, const std::string& dataHome);

} // namespace ruru
