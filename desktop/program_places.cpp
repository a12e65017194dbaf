#include "desktop/program_places.h"

#include "storage/file_names.h"
#include "storage/safe_write.h"
#include "storage/settings_file.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace ruru {
namespace {

bool MayWrite(const std::string& folder)
{
    // The effective ids decide, and the kernel also refuses a read-only mount or an immutable
    // folder here, which the permission bits alone would not tell.
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

// "/" becomes empty, so a folder can be appended with its own leading separator.
std::string WithoutTrailingSeparator(std::string folder)
{
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// An absolute folder from the variable, else the fallback under the home folder.
std::string BaseFolder(const char* variable, const std::string& home, const char* underHome)
{
    const char* value = std::getenv(variable);
    std::string folder;
    if (value != nullptr && value[0] == '/')
        folder = value;
    else if (!home.empty())
        folder = WithoutTrailingSeparator(home) + underHome;
    return WithTrailingSlash(std::move(folder));
}

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return home;
    // No usable HOME: the account's home folder.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    return {};
}

} // namespace

UserFolders UserFoldersFromEnvironment()
{
    const std::string home = HomeFolder();
    return {BaseFolder("XDG_DATA_HOME", home, "/.local/share"),
            BaseFolder("XDG_CONFIG_HOME", home, "/.config")};
}

bool CanWriteInPlace(const std::string& folder)
{
    std::string path = WithoutTrailingSeparator(folder);
    if (path.empty())
        path = "/";
    std::error_code error;
    if (std::filesystem::exists(path, error))
        return MayWrite(path);
    const std::string parent = std::filesystem::path(path).parent_path().string();
    return MayWrite(parent.empty() ? std::string(".") : parent);
}

std::string SettingsFilePath(const std::string& programFolder, const std::string& configHome)
{
    if (configHome.empty() || CanWriteInPlace(programFolder + "data/"))
        return programFolder + kSettingsFile;
    return configHome + kUserSubfolder + "config.dat";
}

std::string SettingsFileToUse(const std::string& programFolder, const std::string& configHome)
{
    std::string path = SettingsFilePath(programFolder, configHome);
    if (path != programFolder + kSettingsFile)
        CreateParentFolders(path);
    return path;
}

std::string ProjectsFolderPath(const std::string& programFolder, const std::string& dataHome)
{
    std::string inPlace = programFolder + "projects/";
    if (dataHome.empty() || CanWriteInPlace(inPlace))
        return inPlace;
    return dataHome + kUserSubfolder + "projects/";
}

} // namespace ruru
