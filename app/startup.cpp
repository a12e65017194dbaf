// Start-up runs in the order the pieces depend on each other: the window before anything that
// fills it, the document before the settings, the settings before the file-type registration.
#include "app/startup.h"

#include "app/dispatch.h"
#include "app/file_commands.h"
#include "app/recent_lists.h"
#include "storage/file_names.h"
#include "view/main_window.h"
#include "view/program_settings.h"
#include "view/task_list_view.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace ruru {

namespace {

// Numbered windows the program may have open; closed from the highest number down.
constexpr int kHighestWindow = 9;

} // namespace

std::string CommandLineFile(const std::vector<std::string>& args, const std::string& startFolder)
{
    if (args.empty() || args.front().empty())
        return {};
    std::string name = args.front();
    if (name.front() == '"') {
        const auto close = name.find('"', 1);
        name = name.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    if (name.empty() || name.front() == '/')
        return name;
    return WithTrailingSlash(startFolder) + name;
}

std::string ExecutableFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return WithTrailingSlash(executable.parent_path().string());
}

std::string CurrentFolder()
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string("/") : WithTrailingSlash(current.string());
}

void StartProgram(AppContext& ctx, const std::vector<std::string>& args, std::future<StartFile> startFile)
{
    ctx.versionText = kVersionText;
    ctx.doc.taskCounter = 0;
    ctx.doc.path = kUnnamed;
    ctx.doc.modified = false;
    ctx.doc.history.SetRecording(true);
    BuildMainWindow(ctx);
    ShowRecentLists(ctx);

    const std::string file = CommandLineFile(args, ctx.startFolder);
    if (file.empty())
        NewDocument(ctx);
    else if (startFile.valid())
        ShowStartFile(ctx, startFile.get());
    else
        ShowStartFile(ctx, BeginStartFileLoad(file, ctx.programFolder, false).get());

    ReadProgramSettings(ctx);
    if (ctx.settings.associateOnStartup == 1)
        AssociateFileType(ctx);

    // Pictures are decoded by content and movies need no start; only sound output can fail.
    // A failure is not reported here: the audio player says so when asked to play. Opening
    // the device takes a while, so it happens beside the first paint of the window.
    ctx.soundStart = std::async(std::launch::async | std::launch::deferred, [&system = ctx.soundSystem] {
        std::string soundError;
        const bool started = platform::StartSoundSystem(system, soundError);
        platform::EndSoundSystemThread();
        return started;
    });
}

int RunEventLoop(AppContext& ctx)
{
    while (!ctx.quit) {
        const platform::Event event = platform::WaitEvent(ctx.gui);
        DispatchEvent(ctx, event);
        UpdateStatusLine(ctx);
    }
    for (int window = kHighestWindow; window >= 0; --window) {
        if (platform::IsWindowOpen(ctx.gui, window))
            platform::CloseWindow(ctx.gui, window);
    }
    return ctx.exitCode;
}

int RunProgram(AppContext& ctx, const std::vector<std::string>& args, std::future<StartFile> startFile)
{
    StartProgram(ctx, args, std::move(startFile));
    return RunEventLoop(ctx);
}

} // namespace ruru
