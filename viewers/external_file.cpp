// The choice is a table of extension lists, tested in order, so what opens where can be read
// in one place. Only the extension is folded. A relative path names a file in the program
// folder for every way of opening it: the viewers get it resolved by the same rule as the
// shell and Delete Task, never against the process's current folder.
#include "viewers/external_file.h"

#include "model/text_rules.h"
#include "storage/file_names.h"
#include "view/task_list_view.h"
#include "viewers/audio_player.h"
#include "viewers/image_viewer.h"
#include "viewers/video_player.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>

namespace ruru {

namespace {

struct ViewerRow {
    ExternalFileKind kind;
    std::initializer_list<std::string_view> extensions;
    std::int8_t Settings::*option; // the viewer is used only when this option is 1
    void (*view)(AppContext&, const std::string&);
};

const std::array kViewerRows{
    ViewerRow{ExternalFileKind::Picture,
              {"bmp", "jpg", "jpeg", "ico", "png", "tiff", "tga"},
              &Settings::useInternalImageViewer,
              &ShowImageViewer},
    ViewerRow{
        ExternalFileKind::Video, {"mpg", "mpeg", "avi"}, &Settings::useInternalVideoViewer, &ShowVideoPlayer},
    ViewerRow{ExternalFileKind::Sound, {"wav", "ogg"}, &Settings::useInternalSoundPlayer, &PlayAudioFile},
};

const ViewerRow* FindViewerRow(std::string_view path)
{
    const std::string extension = FoldCase(ExternalFileExtension(path));
    for (const ViewerRow& row : kViewerRows) {
        if (std::find(row.extensions.begin(), row.extensions.end(), extension) != row.extensions.end())
            return &row;
    }
    return nullptr;
}

} // namespace

std::string_view ExternalFileExtension(std::string_view path)
{
    const std::size_t mark = path.find_last_of("./");
    if (mark == std::string_view::npos || path[mark] != '.')
        return {};
    const std::string_view extension = path.substr(mark + 1);
    return extension.substr(0, extension.find('"'));
}

ExternalFileKind ClassifyExternalFile(std::string_view path)
{
    const ViewerRow* row = FindViewerRow(path);
    return row == nullptr ? ExternalFileKind::Other : row->kind;
}

void ViewTaskExternalFile(AppContext& ctx)
{
    // On failure the cursor is not on the row's task: going on would open another task's file.
    if (!FindSelectedTask(ctx))
        return;
    const Task* task = ctx.doc.tasks.Current();
    if (task == nullptr)
        return;
    const std::string file = task->externalFile;
    if (file.empty()) {
        ctx.requesters.MessageBox("Note", "There are no external file in this task",
                                  platform::MessageButtons::Ok);
        return;
    }
    const ViewerRow* row = FindViewerRow(file);
    if (row != nullptr && ctx.settings.*(row->option) == 1)
        row->view(ctx, ResolvePath(ctx.programFolder, file));
    else
        platform::OpenWithShell(ctx.launcher, ctx.programFolder, file);
}

void ReportOpenFailures(AppContext& ctx)
{
    for (const platform::LaunchFailure& failure : ctx.launcher.TakeFailures())
        ctx.requesters.MessageBox("File Error", platform::OpenFailureText(failure),
                                  platform::MessageButtons::Ok);
}

} // namespace ruru
