#include "app/follow_file.h"

#include "desktop/trash.h"
#include "model/document_edits.h"
#include "model/document_merge.h"
#include "storage/conflict_copies.h"
#include "storage/file_names.h"
#include "storage/todo_file.h"
#include "view/main_window.h"
#include "view/task_list_view.h"

#include <cerrno>
#include <future>
#include <sys/stat.h>
#include <utility>

namespace ruru {

using platform::MessageAnswer;
using platform::MessageButtons;

namespace {

// What the person looks at: the category filter and the task of the current row.
struct ShownPlace {
    std::string filter;
    bool hasTask = false;
    Task task;
};

// A task counts as the same one while its texts and attached file are; ticking it off
// elsewhere keeps it current.
bool SameTask(const Task& a, const Task& b)
{
    return a.text == b.text && a.category == b.category && a.priority == b.priority && a.notes == b.notes &&
           a.externalFile == b.externalFile;
}

ShownPlace TakeShownPlace(const AppContext& ctx)
{
    ShownPlace place{ctx.doc.filterText, false, {}};
    int row = platform::CurrentListRow(ctx.gui, kMainWindow, kTaskList);
    if (row < 0)
        return place;
    const ShownRowRule rule = CurrentRowRule(ctx);
    for (const Task& task : ctx.doc.tasks.Items()) {
        if (rule.Shows(task) && row-- == 0) {
            place.hasTask = true;
            place.task = task;
            break;
        }
    }
    return place;
}

void ShowAtPlace(AppContext& ctx, const ShownPlace& place)
{
    auto& gui = ctx.gui;
    FillCategoryBox(ctx);
    SelectCategoryEntry(ctx, place.filter);
    // The find field keeps its text, so the rows are found again in the new list.
    RefreshTaskList(ctx, Refresh::AllRows);
    int row = -1;
    if (place.hasTask) {
        const ShownRowRule rule = CurrentRowRule(ctx);
        int shown = 0;
        for (const Task& task : ctx.doc.tasks.Items()) {
            if (!rule.Shows(task))
                continue;
            if (SameTask(task, place.task)) {
                row = shown;
                break;
            }
            ++shown;
        }
    }
    if (row != -1)
        platform::ScrollListRowIntoView(gui, kMainWindow, kTaskList, row);
    platform::SetCurrentListRow(gui, kMainWindow, kTaskList, row);
    ShowProjectTitle(ctx);
}

bool IsDocumentFile(const AppContext& ctx)
{
    return ctx.fileStamp.Known() && ctx.doc.path != kUnnamed &&
           ResolvePath(ctx.programFolder, ctx.doc.path) == ctx.fileStamp.path;
}

// Keeps the document and says once that its file is gone or unreadable.
void KeepAfterLoss(AppContext& ctx, bool deleted)
{
    if (ctx.following.lossTold)
        return;
    ctx.following.lossTold = true;
    MarkUnsaved(ctx.doc);
    ShowProjectTitle(ctx);
    ctx.requesters.MessageBox(kFileChangedTitle,
                              std::string(deleted ? "The file was deleted by another program."
                                                  : "The file can no longer be read as a to-do list.") +
                                  "\n\rThe list stays open as it is; Save writes the file again.",
                              MessageButtons::Ok);
}

LoadStatus ReadDiskVersion(const AppContext& ctx, DiskVersion& version)
{
    return LoadDocument(version.doc, ctx.doc.path, ctx.programFolder, false, MissingFile::Fail,
                        &version.stamp, &version.base);
}

// The document (with unsaved changes) takes `theirs`, with the version last loaded or saved as
// the base (kept with every stamp that names the file).
std::size_t MergeTheirs(AppContext& ctx, DiskVersion theirs)
{
    RuruDocument base;
    ReadBaseFile(ctx.baseFile, base);
    MergeOutcome outcome = MergeDocuments(base, ctx.doc, theirs.doc);
    // What the file holds now is what both sides share from here on.
    ctx.fileStamp = std::move(theirs.stamp);
    ctx.baseFile = std::move(theirs.base);
    MergeIntoDocument(ctx, std::move(outcome.doc), "Merge File Changes");
    return outcome.conflicts;
}

} // namespace

void FollowDocumentFile(AppContext& ctx)
{
    ctx.following.lossTold = false;
    const std::string file = ctx.fileStamp.Known() ? ctx.fileStamp.path : std::string();
    if (file == ctx.following.watchedFile)
        return;
    ctx.following.watchedFile = file;
    if (file.empty()) {
        platform::WatchFolder(ctx.gui, {}, {});
        return;
    }
    const std::string folder = FolderPart(file);
    // Unwatchable (no inotify, a folder it cannot see): Save still merges what changed.
    platform::WatchFolder(ctx.gui, folder.empty() ? "." : folder,
                          [name = FilePart(file)](std::string_view entry) {
                              return entry == name || IsConflictCopyName(entry, name);
                          });
}

void ReplaceDocumentFromDisk(AppContext& ctx, DiskVersion fresh)
{
    const ShownPlace place = TakeShownPlace(ctx);
    // A million tasks take a tenth of a second to free: that happens beside the showing.
    ctx.following.discarded = std::async(std::launch::async | std::launch::deferred,
                                         [old = std::exchange(ctx.doc, std::move(fresh.doc))]() mutable {
                                             const RuruDocument gone = std::move(old);
                                         });
    ctx.fileStamp = std::move(fresh.stamp);
    ctx.baseFile = std::move(fresh.base);
    ctx.following.mergedCopies.clear();
    FollowDocumentFile(ctx);
    ShowAtPlace(ctx, place);
}

void MergeIntoDocument(AppContext& ctx, RuruDocument merged, std::string_view caption)
{
    const ShownPlace place = TakeShownPlace(ctx);
    ReplaceDocument(ctx.doc, std::move(merged), caption);
    ShowAtPlace(ctx, place);
}

DiskMergeResult MergeFileChanges(AppContext& ctx)
{
    DiskVersion theirs;
    if (ReadDiskVersion(ctx, theirs) != LoadStatus::Loaded)
        return {DiskMerge::Unreadable, 0};
    return {DiskMerge::Merged, MergeTheirs(ctx, std::move(theirs))};
}

void TellFileMerged(AppContext& ctx, std::size_t conflicts)
{
    ctx.requesters.MessageBox(kFileChangedTitle,
                              "The file was changed by another program. Its changes were merged into the "
                              "list.\n\rConflicts kept as both versions (yours first): " +
                                  std::to_string(conflicts),
                              MessageButtons::Ok);
}

void FollowFileChange(AppContext& ctx)
{
    if (!IsDocumentFile(ctx))
        return;
    struct stat info {};
    if (::stat(ctx.fileStamp.path.c_str(), &info) != 0 && errno == ENOENT) {
        KeepAfterLoss(ctx, true);
        return;
    }
    if (FileChangedSince(ctx.fileStamp)) {
        DiskVersion theirs;
        if (ReadDiskVersion(ctx, theirs) != LoadStatus::Loaded) {
            KeepAfterLoss(ctx, false);
            return;
        }
        ctx.following.lossTold = false;
        if (!ctx.doc.modified)
            ReplaceDocumentFromDisk(ctx, std::move(theirs));
        else
            TellFileMerged(ctx, MergeTheirs(ctx, std::move(theirs)));
    }
    OfferConflictCopies(ctx);
}

void OfferConflictCopies(AppContext& ctx)
{
    if (!IsDocumentFile(ctx))
        return;
    for (const std::string& copy : FindConflictCopies(ctx.fileStamp.path)) {
        if (!ctx.following.offeredCopies.insert(copy).second)
            continue;
        if (ctx.requesters.MessageBox(kConflictCopyTitle,
                                      "Syncthing kept a conflicting copy of this list:\n\r" + FilePart(copy) +
                                          "\n\rMerge it into the list? Once the list is saved, the copy "
                                          "goes to the trash.",
                                      MessageButtons::YesNo) != MessageAnswer::Yes)
            continue;
        RuruDocument theirs;
        if (LoadDocument(theirs, copy, {}, false, MissingFile::Fail) != LoadStatus::Loaded) {
            ctx.requesters.MessageBox("Error", "The conflict copy could not be read:\n\r" + copy,
                                      MessageButtons::Ok);
            continue;
        }
        MergeOutcome outcome = MergeConflictCopy(ctx.doc, theirs);
        MergeIntoDocument(ctx, std::move(outcome.doc), "Merge Conflict Copy");
        ctx.following.mergedCopies.push_back(copy);
        if (outcome.conflicts > 0)
            ctx.requesters.MessageBox(kConflictCopyTitle,
                                      "Conflicts kept as both versions (yours first): " +
                                          std::to_string(outcome.conflicts),
                                      MessageButtons::Ok);
    }
}

void TrashMergedCopies(AppContext& ctx)
{
    for (const std::string& copy : std::exchange(ctx.following.mergedCopies, {})) {
        const TrashResult result = MoveToTrash(copy, ctx.userFolders.dataHome);
        if (!result.ok)
            ctx.requesters.MessageBox(
                "Error", "The conflict copy could not be moved to the trash:\n\r" + result.message,
                MessageButtons::Ok);
    }
}

} // namespace ruru
