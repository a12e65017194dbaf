// The list as Markdown (CommonMark with GitHub's task lists), for reading and for the notes
// programs that take it.
#pragma once

#include "cli/export_output.h"
#include "model/document.h"

#include <string>

namespace ruru {

// The project's name as the "# " heading, then a "## " heading per category in list order, each
// over its tasks in list order as "- [ ] TEXT (priority P)" ("- [x] " when completed). Tasks
// whose category is not in the list follow under a heading per such category, in the order
// they first appear; an empty category name is headed "(no category)". Under a task, indented,
// its note and a link to its attached file (see FileLinkTarget). A filter other than "All"
// keeps only that category's heading and tasks.
// Texts read literally: each ASCII punctuation character that Markdown could take for markup
// gets a backslash, a line break (CR LF, CR or LF) is a hard break onto the item's next
// indented line (in a heading the reference "&#10;"), and a byte that is not UTF-8 is U+FFFD.
// False when the output was refused.
bool WriteMarkdown(const RuruDocument& doc, const std::string& filter, Output& out);

} // namespace ruru
