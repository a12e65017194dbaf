// Finding tasks by a typed text: a task matches when its text or its note contains the typed
// text, letter case ignored by Unicode's full case folding ("STRASSE" finds "Straße").
#pragma once

#include "model/records.h"

#include <string>
#include <string_view>

namespace ruru {

struct FindText {
    std::string folded; // the typed text, case-folded; empty finds every task
    bool ascii = true;  // folded holds only ASCII bytes
};

FindText MakeFindText(std::string_view typed);

// Thread-safe: searches of one list may run on several threads at once.
bool TaskMatches(const Task& task, const FindText& find);

// `text` case-folded. Bytes that are not valid UTF-8 are kept as they are.
std::string FoldLetterCase(std::string_view text);

} // namespace ruru
