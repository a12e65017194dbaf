// The program's entry: wires the production toolkit, requesters and shell to the start-up and
// loop in ruru_app, which tests drive with scripted ones instead.
#include "app/startup.h"
#include "platform/gui.h"
#include "platform/requesters.h"
#include "platform/shell.h"
#include "storage/large_pages.h"
#include "view/context.h"

#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv)
{
    // Once, before any thread starts: a big list's strings and rows then land in large pages
    // whichever thread makes them, which on a first start takes a third or more off loading a
    // million tasks (storage_bench FirstLoad).
    ruru::SetUpHeapForLargeLists();
    // Taken before the toolkit starts: relative command-line names are relative to it.
    const std::string startFolder = ruru::CurrentFolder();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    std::string programFolder = ruru::ExecutableFolder();
    if (programFolder.empty())
        programFolder = startFolder;
    // A big file takes as long to read as the toolkit takes to start: both at once.
    const std::string file = ruru::CommandLineFile(args, startFolder);
    std::future<ruru::StartFile> startFile;
    if (!file.empty())
        startFile = ruru::BeginStartFileLoad(file, programFolder, true);

    ruru::platform::GuiHandle gui = ruru::platform::CreateGui(argc, argv);
    const std::unique_ptr<ruru::platform::Requesters> requesters = ruru::platform::CreateQtRequesters(*gui);
    const std::unique_ptr<ruru::platform::ShellLauncher> launcher = ruru::platform::CreateXdgLauncher(*gui);

    ruru::AppContext ctx(*gui, *requesters, *launcher);
    ctx.programFolder = programFolder;
    ctx.startFolder = startFolder;
    ctx.userFolders = ruru::UserFoldersFromEnvironment();
    return ruru::RunProgram(ctx, args, std::move(startFile));
}
