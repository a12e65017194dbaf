// Opening a file or URL with the desktop's program for it. Started detached with an
// argument vector, never through a shell string; the outcome is not awaited.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ruru::platform {

struct ShellLauncher {
    virtual ~ShellLauncher() = default;
    virtual void StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                               const std::string& workingFolder) = 0;
};

// programFolder ends with a separator. A relative path is taken relative to it; the working
// folder is the path's folder (none when it has no separator after its first character).
void OpenWithShell(ShellLauncher& launcher, const std::string& programFolder, const std::string& pathOrUrl);

// Starts programs detached (the desktop's "xdg-open" for OpenWithShell), the arguments as bytes.
std::unique_ptr<ShellLauncher> CreateXdgLauncher();

} // namespace ruru::platform
