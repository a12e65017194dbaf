// A list as an iCalendar file (RFC 5545): one VTODO per task in a VCALENDAR, and the tasks of
// such a file read back. calendar/vtodo.h describes how a task's fields travel.
#pragma once

#include "model/document.h"
#include "storage/todo_format.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ruru {

// Writes the tasks shown under `filter` ("All" for every task) as a VCALENDAR with CR LF line
// ends, folded as the format says. Each UID comes from doc.path and the task's place in the
// list; a relative attached file is taken inside attachFolder. False when `write` refused a
// piece.
bool WriteCalendar(const RuruDocument& doc, const std::string& filter, const std::string& attachFolder,
                   const ChunkWrite& write);

struct CalendarTasks {
    std::vector<Task> tasks;         // of the VTODOs, in the file's order
    std::size_t otherComponents = 0; // VEVENT, VJOURNAL, VTIMEZONE... inside the calendars
};

// Reads one or more VCALENDARs. False, with `problem` for the person, when the text is no
// calendar or libical reports an error anywhere in it; `read` is then to be dropped.
bool ReadCalendar(std::string_view text, CalendarTasks& read, std::string& problem);

} // namespace ruru
