// File > Open Recent. The lists live in the desktop's recently-used list, shared with the file
// manager and every other program, so a list opened anywhere shows here and ours show there.
#pragma once

#include "view/context.h"

namespace ruru {

bool IsRecentListItem(int number);

// Fills Open Recent with the ten newest lists of the desktop's list: a file that is gone is
// greyed, and with none at all the submenu itself is greyed.
void ShowRecentLists(AppContext& ctx);

// Greys again each offered list that is gone and frees each that is back, as the submenu opens.
void CheckRecentLists(AppContext& ctx);

// Records the document's file in the desktop's list (it was just opened or saved) and fills
// the menu again. Without a known data folder nothing is recorded.
void RememberDocumentFile(AppContext& ctx);

// What Open does once its requester has named the item's list: the save question, then the
// load. A list that went away since the menu was filled is greyed instead of being made anew.
void OpenRecentList(AppContext& ctx, int number);

} // namespace ruru
