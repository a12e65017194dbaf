// One task as one VTODO and back. Inside calendar/ only: it speaks libical's types.
//
// The fields: text <-> SUMMARY, note <-> DESCRIPTION, category <-> the first CATEGORIES,
// completed <-> STATUS:COMPLETED with COMPLETED and PERCENT-COMPLETE:100 (else
// STATUS:NEEDS-ACTION), attached file <-> ATTACH;VALUE=URI as a file:// URI, priority "5".."1"
// <-> PRIORITY 1, 3, 5, 7, 9 (read back by bands: 1-2, 3-4, 5, 6-7, 8-9), the empty priority
// <-> no PRIORITY. Any other priority text goes in X-VELORIN-RURU-PRIORITY.
//
// Texts are bytes, iCalendar's are UTF-8 without control characters: a text that cannot be
// written as it is is written with U+FFFD for each byte it cannot hold, and its exact bytes go
// base64 into X-VELORIN-RURU-<PROPERTY>-BASE64 beside it. So do the bytes of a text that
// begins or ends with a blank, which libical drops when it reads. Reading takes those bytes back only
// while the property still reads as that replacement of them, so a text another program has
// changed since wins.
#pragma once

#include "calendar/ical_handles.h"
#include "model/records.h"

#include <ctime>
#include <string_view>

namespace ruru {

struct VtodoPlace {
    std::string_view uid{};
    std::string_view attachFolder{}; // a relative attached file is taken inside it
    std::time_t now = 0;             // DTSTAMP, and COMPLETED of a completed task
};

Component VtodoOfTask(const Task& task, const VtodoPlace& place);

// The fields of a VTODO; index stays 0. Line breaks, which a list cannot hold, become spaces.
Task TaskOfVtodo(icalcomponent* todo);

} // namespace ruru
