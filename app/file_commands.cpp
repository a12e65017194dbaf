// File commands over the storage layer: storage reads and writes the bytes, this unit asks
// the user, keeps the title and the view in step, and turns a failed write into a message.
#include "app/file_commands.h"

#include "app/main_window.h"
#include "app/program_settings.h"
#include "app/task_list_view.h"
#include "storage/file_names.h"
#include "storage/program_places.h"
#include "storage/todo_file.h"

namespace ruru {

using platform::MessageAnswer;
using platform::MessageButtons;

namespace {

// Writes to doc.path; on failure the document stays modified and the user learns why.
bool WriteAndReport(AppContext& ctx)
{
    const WriteResult result = WriteDocument(ctx.doc, ctx.programFolder);
    if (!result.ok) {
        ctx.requesters.MessageBox("Error", "The file could not be saved:\n\r" + result.message,
                                  MessageButtons::Ok);
        return false;
    }
    ShowProjectTitle(ctx);
    return true;
}

bool AskSaveName(AppContext& ctx)
{
    const std::string name =
        ctx.requesters.SaveFileRequester("Save File", ProjectsFolder(ctx), kRuruFileFilter);
    if (name.empty())
        return false;
    ctx.doc.path = SavePath(name);
    return true;
}

} // namespace

std::string ProjectsFolder(const AppContext& ctx)
{
    std::string folder = ProjectsFolderPath(ctx.programFolder, ctx.userFolders.dataHome);
    // The user's projects folder is made on first use, as the program folder's came with it.
    if (folder != ctx.programFolder + "projects/")
        CreateParentFolders(folder);
    return folder;
}

bool SavePrompt(AppContext& ctx)
{
    if (ctx.doc.modified == 0)
        return true;
    switch (ctx.requesters.MessageBox("Save Changes?",
                                      "The file has been modified. Do you want to save the changes?",
                                      MessageButtons::YesNoCancel)) {
    case MessageAnswer::Yes:
        return SaveDocument(ctx);
    case MessageAnswer::No:
        return true;
    case MessageAnswer::Ok:
    case MessageAnswer::Cancel:
        break;
    }
    return false;
}

void NewDocument(AppContext& ctx)
{
    if (!SavePrompt(ctx))
        return;
    ClearDocumentView(ctx);
    auto& doc = ctx.doc;
    doc.filterText = kAllCategories;
    doc.path = kUnnamed;
    doc.folder.clear();
    doc.modified = 0;
    doc.projectName = kUnnamed;
    ShowProjectTitle(ctx);
}

void LoadIntoView(AppContext& ctx, const std::string& name, bool fromCommandLine)
{
    switch (LoadDocument(ctx.doc, name, ctx.programFolder, fromCommandLine)) {
    case LoadStatus::InvalidName:
        return;
    case LoadStatus::Loaded:
        ShowDocument(ctx);
        ShowProjectTitle(ctx);
        return;
    case LoadStatus::Unreadable:
        ClearDocumentView(ctx);
        ctx.doc.path = kUnnamed;
        ctx.doc.folder.clear();
        return;
    }
}

void OpenDocument(AppContext& ctx)
{
    if (!SavePrompt(ctx))
        return;
    const std::string name =
        ctx.requesters.OpenFileRequester("Open File", ProjectsFolder(ctx), kRuruFileFilter);
    if (name.empty())
        return;
    LoadIntoView(ctx, name, false);
}

bool SaveDocument(AppContext& ctx)
{
    if (ctx.doc.path == kUnnamed && !AskSaveName(ctx))
        return false;
    return WriteAndReport(ctx);
}

void SaveDocumentAs(AppContext& ctx)
{
    if (!AskSaveName(ctx))
        return;
    WriteAndReport(ctx);
}

void ExitProgram(AppContext& ctx)
{
    WriteProgramSettings(ctx);
    if (!SavePrompt(ctx))
        return;
    ctx.quit = true;
    ctx.exitCode = 0;
}

} // namespace ruru
