// File commands over the storage layer: storage reads and writes the bytes, this unit asks
// the user, keeps the title and the view in step, and turns a failed write into a message.
#include "app/file_commands.h"

#include "app/file_merges.h"
#include "app/follow_file.h"
#include "app/recent_lists.h"
#include "desktop/program_places.h"
#include "storage/file_lock.h"
#include "storage/file_names.h"
#include "storage/safe_write.h"
#include "storage/todo_file.h"
#include "view/main_window.h"
#include "view/program_settings.h"
#include "view/task_list_view.h"

#include <optional>

namespace ruru {

using platform::MessageAnswer;
using platform::MessageButtons;

namespace {

// Asks once before the file read, when it was not a complete list, is saved over: the save
// would replace text that is no list's. A Yes stands until that file is read again.
bool MayReplaceNonList(AppContext& ctx, const std::string& target)
{
    if (ctx.fileStamp.path != target || ctx.fileStamp.completeList)
        return true;
    if (ctx.requesters.MessageBox(kReplaceFileTitle, NotAListQuestion(FilePart(target)),
                                  MessageButtons::YesNoDefaultNo) != MessageAnswer::Yes)
        return false;
    ctx.fileStamp.completeList = true;
    return true;
}

// Whether the file at `target` may be replaced, and with what. The document's own file, when
// another program wrote it since it was loaded or last saved here, first has its changes
// merged into the document; without this, a task that `ruru add` put into the file while it was
// open here would be lost. A file that cannot be read as a to-do list, or that is no complete
// list, is replaced only after asking. The lock keeps `ruru` out from the check to the write;
// it is let go while a question waits, so a person taking their time never holds up a script.
// `merged`: the conflicts kept, when a merge happened.
bool MayReplace(AppContext& ctx, const std::string& target, FileLock& lock,
                std::optional<std::size_t>& merged)
{
    if (!MayReplaceNonList(ctx, target))
        return false;
    // A file that cannot be locked (missing, unreadable) has no change of another writer to lose.
    LockForUpdate(target, lock);
    if (ctx.fileStamp.path != target || !FileChangedSince(ctx.fileStamp))
        return true;
    const DiskMergeResult merge = MergeFileChanges(ctx);
    if (merge.outcome == DiskMerge::Merged) {
        merged = merge.conflicts;
        if (ctx.fileStamp.completeList)
            return true;
        // The other program left no list: its text is what would be replaced.
        lock.Release();
        if (!MayReplaceNonList(ctx, target))
            return false;
        LockForUpdate(target, lock);
        return true;
    }
    lock.Release();
    if (ctx.requesters.MessageBox(
            kFileChangedTitle, "The file was changed by another program since it was opened. Overwrite it?",
            MessageButtons::YesNo) != MessageAnswer::Yes)
        return false;
    LockForUpdate(target, lock);
    return true;
}

// Writes to doc.path; on failure the document stays modified and the user learns why.
bool WriteAndReport(AppContext& ctx)
{
    const std::string target = ResolvePath(ctx.programFolder, ctx.doc.path);
    std::optional<std::size_t> merged;
    if (!MaySaveOverTheirTasks(ctx, target))
        return false;
    {
        FileLock lock;
        if (!MayReplace(ctx, target, lock, merged))
            return false;
        const WriteResult result = WriteDocument(ctx.doc, ctx.programFolder, &ctx.fileStamp, &ctx.baseFile);
        if (!result.ok) {
            lock.Release();
            ctx.requesters.MessageBox("Error", "The file could not be saved:\n\r" + result.message,
                                      MessageButtons::Ok);
            return false;
        }
        FollowDocumentFile(ctx);
    }
    ctx.doc.history.MarkSaved();
    ShowProjectTitle(ctx);
    RememberDocumentFile(ctx);
    if (merged)
        TellFileMerged(ctx, *merged);
    TrashMergedCopies(ctx);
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
    if (!ctx.doc.modified)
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
    doc.path = kUnnamed;
    doc.folder.clear();
    doc.modified = false;
    doc.projectName = kUnnamed;
    doc.history.Clear();
    ctx.fileStamp = FileStamp{};
    ctx.baseFile = BaseFile{};
    ReleaseMergedCopies(ctx);
    FollowDocumentFile(ctx);
    ShowProjectTitle(ctx);
}

namespace {

// The view after a load. `rows`, when given, are the loaded tasks' rows already packed.
void ShowLoadOutcome(AppContext& ctx, LoadStatus status, platform::ListRows* rows)
{
    switch (status) {
    case LoadStatus::InvalidName:
        return;
    case LoadStatus::Loaded:
        if (rows != nullptr)
            ShowDocument(ctx, std::move(*rows));
        else
            ShowDocument(ctx);
        ShowProjectTitle(ctx);
        RememberDocumentFile(ctx);
        break;
    case LoadStatus::Unreadable:
        ClearDocumentView(ctx);
        ctx.doc.path = kUnnamed;
        ctx.doc.folder.clear();
        break;
    }
    ReleaseMergedCopies(ctx);
    FollowDocumentFile(ctx);
    OfferConflictCopies(ctx);
}

} // namespace

void LoadIntoView(AppContext& ctx, const std::string& name, bool fromCommandLine)
{
    const LoadStatus status = LoadDocument(ctx.doc, name, ctx.programFolder, fromCommandLine,
                                           MissingFile::Create, &ctx.fileStamp, &ctx.baseFile);
    if (status != LoadStatus::InvalidName)
        ctx.doc.history.Clear(); // a failed load empties the lists too
    ShowLoadOutcome(ctx, status, nullptr);
}

void ShowStartFile(AppContext& ctx, StartFile file)
{
    if (file.status == LoadStatus::InvalidName)
        return;
    // Read again now that the program runs, creating the file when it is missing.
    if (file.status == LoadStatus::Unreadable) {
        LoadIntoView(ctx, file.name, true);
        return;
    }
    ctx.fileStamp = std::move(file.stamp);
    ctx.baseFile = std::move(file.base);
    ctx.doc = std::move(file.doc);
    ShowLoadOutcome(ctx, LoadStatus::Loaded, &file.rows);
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
