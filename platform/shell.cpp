// Turns the program's "open this with the desktop" request into one argument vector, and its
// failure into words. Kept free of Qt so tests check the exact argument and working folder
// with a recording launcher.
#include "platform/shell.h"

#include "storage/file_names.h"

#include <cctype>
#include <cstring>

namespace ruru::platform {

namespace {

// "scheme:" with a scheme of two or more characters; one letter would be a drive name.
bool IsUrl(const std::string& text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon < 2 || std::isalpha(static_cast<unsigned char>(text[0])) == 0)
        return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (std::isalnum(c) == 0 && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

} // namespace

void OpenWithShell(ShellLauncher& launcher, const std::string& programFolder, const std::string& pathOrUrl)
{
    if (pathOrUrl.empty())
        return;
    if (IsUrl(pathOrUrl)) {
        launcher.StartDetached("xdg-open", {pathOrUrl}, std::string());
        return;
    }
    std::string path = ResolvePath(programFolder, pathOrUrl);
    // The opener must never read the path as an option.
    if (path.front() != '/')
        path = "./" + path;
    const std::size_t lastSeparator = path.rfind('/');
    const std::string workingFolder = lastSeparator == std::string::npos || lastSeparator == 0
                                          ? std::string()
                                          : path.substr(0, lastSeparator + 1);
    launcher.StartDetached("xdg-open", {path}, workingFolder);
}

std::string OpenFailureText(const LaunchFailure& failure)
{
    const std::string program = failure.command.empty() ? std::string() : failure.command.front();
    const std::string file = failure.command.size() < 2 ? std::string() : failure.command[1];
    std::string why;
    if (failure.folderError != 0) {
        why = "its folder could not be entered (" + std::string(std::strerror(failure.folderError)) + ")";
    } else if (failure.startError != 0) {
        why = program + ", the desktop's opener, could not be started (" + std::strerror(failure.startError) +
              ")";
    } else if (failure.signal != 0) {
        why = program + " was ended by signal " + std::to_string(failure.signal);
    } else {
        // xdg-open's own exit statuses.
        switch (failure.exitStatus) {
        case 2:
            why = "the file does not exist";
            break;
        case 3:
            why = "no program is set up for this kind of file";
            break;
        case 4:
            why = "the program for this kind of file failed";
            break;
        default:
            why = "the desktop's opener failed";
            break;
        }
        why += " (" + program + " exited with status " + std::to_string(failure.exitStatus) + ")";
    }
    return "Could not open " + file + ": " + why + ".";
}

} // namespace ruru::platform
