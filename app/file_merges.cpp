/*
 * Compares documents as sorted lists of task hashes to find out whether a save would drop tasks
 * that came from another program. Each merge leaves its list of added hashes in
 * ctx.following.fileMerges, together with a flag that tells whether its undo step is still in
 * effect. The check before a save reads only the merges whose flag is off.
 */
#include "app/file_merges.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string_view>

namespace ruru {

using platform::MessageAnswer;
using platform::MessageButtons;

namespace {

// A task by its six fields, as the merge tells tasks apart.
std::uint64_t TaskHash(const Task& task)
{
    // Multiplying after each field makes the order count, so the same words in text and in notes
    // give different hashes. Unsigned overflow simply wraps.
    std::uint64_t hash = static_cast<std::uint8_t>(task.completed);
    for (const std::string* field :
         {&task.text, &task.notes, &task.category, &task.priority, &task.externalFile})
        hash = (hash ^ std::hash<std::string_view>{}(*field)) * 0x9E3779B97F4A7C15U + field->size();
    return hash;
}

std::vector<std::uint64_t> SortedHashes(const RuruDocument& doc)
{
    std::vector<std::uint64_t> hashes;
    hashes.reserve(doc.tasks.Count());
    for (const Task& task : doc.tasks.Items())
        hashes.push_back(TaskHash(task));
    // std::set_difference needs both its inputs sorted. Equal tasks stay in as repeated hashes.
    std::sort(hashes.begin(), hashes.end());
    return hashes;
}

} // namespace

std::vector<std::uint64_t> TasksAdded(const RuruDocument& base, const RuruDocument& theirs)
{
    const std::vector<std::uint64_t> before = SortedHashes(base);
    const std::vector<std::uint64_t> after = SortedHashes(theirs);
    std::vector<std::uint64_t> added;
    // Duplicates are counted: with 5, 5 before and 5, 5, 5, 9 after, the result is 5, 9.
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    return added;
}

void RememberFileMerge(AppContext& ctx, std::vector<std::uint64_t> added)
{
    // Call this after the merge has become a step, since the flag is tied to whichever step is
    // newest now.
    ctx.following.fileMerges.push_back(FileMerge{ctx.doc.history.FollowNewestStep(), std::move(added)});
}

bool MaySaveOverTheirTasks(AppContext& ctx, const std::string& target)
{
    std::vector<std::uint64_t> undone;
    for (const FileMerge& merge : ctx.following.fileMerges) {
        if (!*merge.inList)
            undone.insert(undone.end(), merge.added.begin(), merge.added.end());
    }
    // A save to another path leaves the document's own file, and the tasks in it, alone.
    if (undone.empty() || target != ctx.fileStamp.path)
        return true;
    // Each merge's list is sorted, but several joined together are not.
    std::sort(undone.begin(), undone.end());
    const std::vector<std::uint64_t> listed = SortedHashes(ctx.doc);
    std::vector<std::uint64_t> removed;
    // Undone tasks that are in the list again, for instance typed in anew, are not counted as
    // removed.
    std::set_difference(undone.begin(), undone.end(), listed.begin(), listed.end(),
                        std::back_inserter(removed));
    if (removed.empty())
        return true;
    const std::string count = removed.size() == 1 ? "1 task" : std::to_string(removed.size()) + " tasks";
    return ctx.requesters.MessageBox("Save Changes?",
                                     "Saving removes " + count + " that another program added to " +
                                         ctx.fileStamp.path + ". Save anyway?",
                                     MessageButtons::YesNo) == MessageAnswer::Yes;
}

} // namespace ruru
