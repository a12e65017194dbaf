// Start-up and the main loop, callable with any requesters and launcher so tests can run the
// whole program against a scripted person.
#pragma once

#include "app/start_file.h"
#include "view/context.h"

#include <future>
#include <string>
#include <vector>

namespace ruru {

// The to-do file named by the arguments (program name not included): the first argument,
// without surrounding double quotes, made absolute against startFolder when relative.
// Empty when there is none.
std::string CommandLineFile(const std::vector<std::string>& args, const std::string& startFolder);

// Start-up up to the first wait for an event: main window, the command-line file or New,
// the settings, the file-type registration when enabled, the sound system. ctx.programFolder
// and ctx.startFolder must be set. `startFile`, when valid, is the command-line file's load
// begun early with the same names; without it the file is read here.
void StartProgram(AppContext& ctx, const std::vector<std::string>& args,
                  std::future<StartFile> startFile = {});

// Waits for and dispatches events until Exit sets ctx.quit; the status line is refreshed
// after every event. Closes the program's windows at the end and returns the exit code.
int RunEventLoop(AppContext& ctx);

// StartProgram, then RunEventLoop.
int RunProgram(AppContext& ctx, const std::vector<std::string>& args, std::future<StartFile> startFile = {});

// The folder of the running executable, with a trailing '/'; empty when it cannot be found.
std::string ExecutableFolder();
// The current folder with a trailing '/'.
std::string CurrentFolder();

} // namespace ruru
