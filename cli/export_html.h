// The list as one self-contained HTML page, for reading in a browser and for printing from it.
#pragma once

#include "cli/export_output.h"
#include "model/document.h"

#include <string>

namespace ruru {

// One well-formed, XML-compatible HTML5 page with its style inline: the project's name as title
// and heading over a table of the task list's six columns (Completed as "Yes" or "No"), one row
// per task the filter shows, in list order; the attached file is a link (see FileLinkTarget).
// Texts read literally: & < > " ' as character references, line breaks and spaces kept by the
// style, and U+FFFD for each byte that is not UTF-8 and for each character HTML does not allow
// in a page (control characters other than TAB, LF and CR, and noncharacters).
// False when the output was refused.
bool WriteHtml(const RuruDocument& doc, const std::string& filter, Output& out);

} // namespace ruru
