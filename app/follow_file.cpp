#include "app/follow_file.h"

#include "app/file_merges.h"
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
#include <vector>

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
    std::vector<std::uint64_t> added = TasksAdded(base, theirs.doc);
    // What the file holds now is what both sides share from here on.
    ctx.fileStamp = std::move(theirs.stamp);
    ctx.baseFile = std::move(theirs.base);
    MergeIntoDocument(ctx, std::move(outcome.doc), "Merge File Changes");
    RememberFileMerge(ctx, std::move(added));
    // No step of the history holds what the file holds now, so no Undo may clear "[*]".
    ctx.doc.history.ForgetSavedPoint();
    return outcome.conflicts;
}

// Up to ten file names, one a line, and how many more there are.
std::string CopyNames(const std::vector<std::string>& copies)
{
    constexpr std::size_t kShown = 10;
    std::string names;
    for (std::size_t n = 0; n < copies.size() && n < kShown; ++n)
        names += "\n\r" + FilePart(copies[n]);
    if (copies.size() > kShown)
        names += "\n\rand " + std::to_string(copies.size() - kShown) + " more";
    return names;
}

bool AskToMergeCopies(AppContext& ctx, const std::vector<std::string>& copies)
{
    const std::string text =
        copies.size() == 1
            ? "Syncthing kept a conflicting copy of this list:\n\r" + FilePart(copies.front()) +
                  "\n\rMerge it into the list? Once the list is saved, the copy goes to the trash."
            : "Syncthing kept " + std::to_string(copies.size()) +
                  " conflicting copies of this list:" + CopyNames(copies) + "\n\rMerge " +
                  std::to_string(copies.size()) +
                  " conflict copies into the list? Once the list is saved, the copies go to the trash.";
    return ctx.requesters.MessageBox(kConflictCopyTitle, text, MessageButtons::YesNo) == MessageAnswer::Yes;
}

// Merges the copies into the document as one step and says once what could not be done.
void MergeCopies(AppContext& ctx, const std::vector<std::string>& copies)
{
    RuruDocument merged;
    const RuruDocument* mine = &ctx.doc;
    std::size_t conflicts = 0;
    std::vector<std::string> taken;
    std::vector<std::string> unreadable;
    std::string why; // of the first copy that could not be read
    for (const std::string& copy : copies) {
        RuruDocument theirs;
        if (std::string reason; !ReadConflictCopy(copy, theirs, reason)) {
            if (unreadable.empty())
                why = std::move(reason);
            unreadable.push_back(copy);
            continue;
        }
        MergeOutcome outcome = MergeConflictCopy(*mine, theirs);
        merged = std::move(outcome.doc);
        mine = &merged;
        conflicts += outcome.conflicts;
        taken.push_back(copy);
    }
    if (!taken.empty()) {
        MergeIntoDocument(ctx, std::move(merged),
                          taken.size() == 1 ? "Merge Conflict Copy" : "Merge Conflict Copies");
        const MergeInList inList = ctx.doc.history.FollowNewestStep();
        for (std::string& copy : taken)
            ctx.following.mergedCopies.push_back(MergedCopy{std::move(copy), inList});
    }
    if (copies.size() == 1) {
        if (!unreadable.empty())
            ctx.requesters.MessageBox(
                "Error", "The conflict copy could not be read:\n\r" + copies.front() + ": " + why,
                MessageButtons::Ok);
        else if (conflicts > 0)
            ctx.requesters.MessageBox(kConflictCopyTitle,
                                      "Conflicts kept as both versions (yours first): " +
                                          std::to_string(conflicts),
                                      MessageButtons::Ok);
        return;
    }
    if (unreadable.empty() && conflicts == 0)
        return;
    std::string text = "Conflicts kept as both versions (yours first): " + std::to_string(conflicts);
    if (!unreadable.empty())
        text += "\n\r" + std::to_string(unreadable.size()) +
                " of the copies could not be read and stay:" + CopyNames(unreadable);
    ctx.requesters.MessageBox(kConflictCopyTitle, text, MessageButtons::Ok);
}

} // namespace

void FollowDocumentFile(AppContext& ctx)
{
    ctx.following.lossTold = false;
    ctx.following.fileMerges.clear();
    const std::string file = ctx.fileStamp.Known() ? ctx.fileStamp.path : std::string();
    // Set up afresh also for the same file: a save is where following must resume, whatever
    // became of the watch in the meantime.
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

void ReleaseMergedCopies(AppContext& ctx)
{
    for (const MergedCopy& copy : ctx.following.mergedCopies)
        ctx.following.offeredCopies.erase(copy.path);
    ctx.following.mergedCopies.clear();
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
    // The same file: its watch stays, and no change that it holds is lost to a new one.
    ctx.following.fileMerges.clear();
    ReleaseMergedCopies(ctx);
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
    // A copy whose merge was undone is as if it had never been taken.
    std::erase_if(ctx.following.mergedCopies, [&ctx](const MergedCopy& copy) {
        if (*copy.inList)
            return false;
        ctx.following.offeredCopies.erase(copy.path);
        return true;
    });
    std::vector<std::string> fresh;
    for (std::string& copy : FindConflictCopies(ctx.fileStamp.path)) {
        if (ctx.following.offeredCopies.insert(copy).second)
            fresh.push_back(std::move(copy));
    }
    if (!fresh.empty() && AskToMergeCopies(ctx, fresh))
        MergeCopies(ctx, fresh);
}

void TrashMergedCopies(AppContext& ctx)
{
    std::string failures;
    // A copy whose merge is undone stays, for a Redo or to be offered again.
    std::erase_if(ctx.following.mergedCopies, [&](const MergedCopy& copy) {
        if (!*copy.inList)
            return false;
        const TrashResult result = MoveToTrash(copy.path, ctx.userFolders.dataHome);
        if (!result.ok)
            failures += "\n\r" + result.message;
        return true;
    });
    if (!failures.empty())
        ctx.requesters.MessageBox("Error", "The conflict copy could not be moved to the trash:" + failures,
                                  MessageButtons::Ok);
}

} // namespace ruru
