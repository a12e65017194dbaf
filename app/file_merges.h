// The file's changes merged into unsaved ones are remembered until the next save, each tied to
// its undo step: after Undo takes such a merge back, the list no longer holds what another
// program added, and a save would delete it from the file without a word.
#pragma once

#include "view/context.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ruru {

// The tasks `theirs` holds beyond `base`, counted by their six fields, sorted.
std::vector<std::uint64_t> TasksAdded(const RuruDocument& base, const RuruDocument& theirs);
// The file's changes, which added `added`, were merged in as the newest step of the history.
void RememberFileMerge(AppContext& ctx, std::vector<std::uint64_t> added);

// Before the document is saved to `target`: when that is its own file and the save would
// remove tasks another program added (their merge was undone), asks whether to go on.
// False: the person said No.
bool MaySaveOverTheirTasks(AppContext& ctx, const std::string& target);

} // namespace ruru
