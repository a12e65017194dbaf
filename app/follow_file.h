// The window follows its file. The file's folder is watched; when another program changes the
// file, a list without unsaved changes is read again and one with them takes the other side's
// changes by a three-way merge. Syncthing's conflict copies of the file are offered for merging.
#pragma once

#include "view/context.h"

#include <cstddef>
#include <string_view>

namespace ruru {

inline constexpr const char* kFileChangedTitle = "File Changed";
inline constexpr const char* kConflictCopyTitle = "Conflict Copy";

// After the document was loaded, saved or emptied (its stamp and base set): watches the file's
// folder, or stops watching for a document without a file.
void FollowDocumentFile(AppContext& ctx);

// The watched folder changed: reload, merge or tell once that the file is gone, then offer the
// conflict copies not offered yet.
void FollowFileChange(AppContext& ctx);

// The document's file as read now: the list, what the file held and those bytes as the base.
struct DiskVersion {
    RuruDocument doc;
    FileStamp stamp;
    BaseFile base;
};

// The two ways the document takes a version from disk, each in one place so the undo history
// can follow: a replacement starts it afresh, a merge is one step of it.
// The document becomes `fresh`, read from its file now; the filter and the current task stay
// where the list still has them.
void ReplaceDocumentFromDisk(AppContext& ctx, DiskVersion fresh);
// The document takes a merge of another version into it as one undoable step named `caption`
// and is then modified; the filter and the current task stay where the list still has them.
void MergeIntoDocument(AppContext& ctx, RuruDocument merged, std::string_view caption);

enum class DiskMerge { Merged, Unreadable };
struct DiskMergeResult {
    DiskMerge outcome = DiskMerge::Unreadable;
    std::size_t conflicts = 0; // tasks kept as both versions
};
// The file changed since it was loaded or last saved: merges what it holds now into the
// document, with the version last loaded or saved as the base. Unreadable: the file cannot be
// read as a to-do list, and nothing changed.
DiskMergeResult MergeFileChanges(AppContext& ctx);
// Tells, once per merge, that the file's changes were merged and how many conflicts were kept.
void TellFileMerged(AppContext& ctx, std::size_t conflicts);

// Offers the conflict copies of the document's file that were not offered yet in this run, or
// whose merge was undone since: one copy by itself, several found together in one question.
void OfferConflictCopies(AppContext& ctx);
// After the document was saved: the copies whose merge is in it go to the trash.
void TrashMergedCopies(AppContext& ctx);
// The list goes without being saved: the copies merged into it are offered again.
void ReleaseMergedCopies(AppContext& ctx);

} // namespace ruru
