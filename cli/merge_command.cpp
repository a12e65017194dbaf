// `ruru merge`: git's merge driver for to-do files and the merge of a Syncthing conflict copy,
// by the same merge the program uses. The target's lock is held from before reading until
// after the save, as for every changing command; any failure comes before the save, so every
// file is then as it was.
#include "cli/cli_files.h"
#include "cli/commands.h"
#include "model/document_merge.h"
#include "storage/conflict_copies.h"
#include "storage/file_lock.h"
#include "storage/file_names.h"
#include "storage/todo_file.h"

#include <cstdio>
#include <string>
#include <utility>

namespace ruru {
namespace {

// git takes any status but 0 as "look at this file".
constexpr int kMergeClean = 0;
constexpr int kMergeConflicts = 1;
constexpr int kMergeFailed = 2;

} // namespace

int MergeCommand(const CliContext& context, const Arguments& args)
{
    const bool threeWay = args.operands.size() >= 3;
    const std::string& target = args.operands[threeWay ? 1 : 0];
    const std::string& other = args.operands[threeWay ? 2 : 1];
    // git's merge driver writes into a temporary file; %P names the file the person knows.
    const std::string& name = args.operands.size() == 4 ? args.operands[3] : target;
    FileLock lock;
    if (const LockResult locked = LockForUpdate(ResolvePath(context.workingFolder, target), lock);
        !locked.ok) {
        std::fprintf(stderr, "ruru: cannot read %s: %s\n", name.c_str(), locked.message.c_str());
        return kMergeFailed;
    }
    RuruDocument base;
    RuruDocument mine;
    RuruDocument theirs;
    if ((threeWay && !LoadExisting(context, args.operands[0], base)) ||
        !LoadForChange(context, target, mine, args.Has("force"), name) ||
        (threeWay && !LoadExisting(context, other, theirs)))
        return kMergeFailed;
    // A copy found in a synced folder may be a link to any file of this machine.
    if (std::string why;
        !threeWay && !ReadConflictCopy(ResolvePath(context.workingFolder, other), theirs, why)) {
        std::fprintf(stderr, "ruru: cannot read %s: %s\n", other.c_str(), why.c_str());
        return kMergeFailed;
    }

    MergeOutcome merged =
        threeWay ? MergeDocuments(base, std::move(mine), std::move(theirs)) : MergeConflictCopy(mine, theirs);
    const WriteResult written = WriteDocument(merged.doc, context.workingFolder);
    if (!written.ok) {
        const std::string into = &name == &target ? std::string() : "merging into " + name + ": ";
        std::fprintf(stderr, "ruru: %s%s\n", into.c_str(), written.message.c_str());
        return kMergeFailed;
    }
    lock.Release();
    if (merged.conflicts == 0)
        return FinishAfterChange("merged into " + name, kMergeClean);
    PrintLine(std::to_string(merged.conflicts) + (merged.conflicts == 1 ? " conflict" : " conflicts") +
              ": both versions kept in " + name);
    return FinishAfterChange("merged into " + name, kMergeConflicts);
}

} // namespace ruru
