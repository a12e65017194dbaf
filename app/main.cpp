// The program's entry: wires the production toolkit, requesters and shell to the start-up and
// loop in ruru_app, which tests drive with scripted ones instead.
#include "app/context.h"
#include "app/startup.h"
#include "platform/gui.h"
#include "platform/requesters.h"
#include "platform/shell.h"

#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Taken before the toolkit starts: relative command-line names are relative to it.
    const std::string startFolder = ruru::CurrentFolder();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);

    ruru::platform::GuiHandle gui = ruru::platform::CreateGui(argc, argv);
    const std::unique_ptr<ruru::platform::Requesters> requesters = ruru::platform::CreateQtRequesters(*gui);
    const std::unique_ptr<ruru::platform::ShellLauncher> launcher = ruru::platform::CreateXdgLauncher();

    ruru::AppContext ctx(*gui, *requesters, *launcher);
    ctx.programFolder = ruru::ExecutableFolder();
    if (ctx.programFolder.empty())
        ctx.programFolder = startFolder;
    ctx.startFolder = startFolder;
    ctx.userFolders = ruru::UserFoldersFromEnvironment();
    return ruru::RunProgram(ctx, args);
}
