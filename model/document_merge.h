// Merging two versions of one list that were changed apart (in the window and on disk, on two
// machines, on two git branches), so neither side's work is lost. Tasks are told apart by
// their six fields (text, category, notes, priority, completed, attached file) and their
// order; the creation number plays no part. Same inputs, same result, byte for byte.
#pragma once

#include "model/document.h"

#include <cstddef>

namespace ruru {

struct MergeOutcome {
    RuruDocument doc;
    std::size_t conflicts = 0; // tasks and categories kept in both versions
};

// Three-way: base = last loaded/saved, mine = in the window, theirs = on disk now. A change
// made on one side only is taken; changes to different tasks both are. A task changed on both
// sides in different ways, or changed on one and deleted on the other, is kept in both
// versions (mine, then theirs right after; a deletion has none) and counts as a conflict.
// Tasks added on both sides at one place are aligned: one both added is taken once, the rest
// keep their order, mine first where the two differ. Categories merge the same way, and
// a category deleted on one side stays while a task of the result uses it. The project name
// is the one a side changed (mine when both did); taskCounter is the larger one.
// The outcome's doc keeps mine's path/folder/filterText and `modified`; both cursors end on
// the last element.
MergeOutcome MergeDocuments(const RuruDocument& base, const RuruDocument& mine, const RuruDocument& theirs);
// The same, taking the tasks out of mine and theirs instead of copying them (a million tasks
// copied cost more than the merge itself); both are left in a valid but unspecified state.
MergeOutcome MergeDocuments(const RuruDocument& base, RuruDocument&& mine, RuruDocument&& theirs);

// No base (a Syncthing conflict copy): adds what the copy has that mine lacks, each after its
// neighbours there, and deletes nothing. Where the two hold different tasks at one place both
// are kept, mine first, and each such pair counts as a conflict. A task of the copy that mine
// holds anywhere is not added again, so a reordered copy adds nothing. Categories are joined
// likewise, without conflicts; taskCounter is the larger one, the rest is mine's.
MergeOutcome MergeConflictCopy(const RuruDocument& mine, const RuruDocument& copy);

} // namespace ruru
