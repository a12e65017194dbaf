// Opening a file or URL with the desktop's program for it. Started with an argument vector,
// never through a shell string. The window never waits for the opener: how it ended is
// learnt later, and a failure is handed to the program as an event.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ruru::platform {

// A started program that failed: its working folder could not be entered, it could not be
// started, it exited with a status other than 0, or it was ended by a signal (one field is set).
struct LaunchFailure {
    std::vector<std::string> command; // the program and its arguments
    int folderError = 0;              // errno of entering the working folder
    int startError = 0;               // errno of the start
    int exitStatus = 0;
    int signal = 0;
};

struct ShellLauncher {
    virtual ~ShellLauncher() = default;
    virtual void StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                               const std::string& workingFolder) = 0;
    // The failures of started programs that ended since the last call, in the order they ended.
    // A launcher that never learns the outcome has none.
    virtual std::vector<LaunchFailure> TakeFailures() { return {}; }
};

// programFolder ends with a separator. A relative path is taken relative to it; the working
// folder is the path's folder (none when it has no separator after its first character).
void OpenWithShell(ShellLauncher& launcher, const std::string& programFolder, const std::string& pathOrUrl);

// What the person is told when OpenWithShell's opener failed: the file and why.
std::string OpenFailureText(const LaunchFailure& failure);

struct Gui;
// Starts programs in a session of their own (the desktop's "xdg-open" for OpenWithShell), the
// arguments as bytes. Each failure is announced by an Event{-1, EventKind::LaunchFailed} in
// `gui`'s queue once the program has ended; TakeFailures gives it.
std::unique_ptr<ShellLauncher> CreateXdgLauncher(Gui& gui);

} // namespace ruru::platform
