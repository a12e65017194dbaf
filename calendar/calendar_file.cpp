/*
 * Turns a list into iCalendar text and back, using libical for the components. Writing never
 * builds one tree of the whole calendar: it sends the opening lines, the text of each matching
 * task and the end line through a buffer to the caller's write function. Reading parses the whole
 * text at once, rejects it if any error was recorded, and only then collects tasks from one
 * calendar or from several under a common root.
 */
#include "calendar/calendar_file.h"

#include "calendar/ical_handles.h"
#include "calendar/task_uid.h"
#include "calendar/vtodo.h"

#include <ctime>

namespace ruru {
namespace {

constexpr std::size_t kPieceSize = std::size_t{1} << 20; // bytes handed to `write` at a time
constexpr std::string_view kCalendarEnd = "END:VCALENDAR\r\n";

// The calendar's opening lines, up to where its components go.
std::string CalendarHead()
{
    const Component calendar{icalcomponent_new(ICAL_VCALENDAR_COMPONENT)};
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(),
                               icalproperty_new_prodid("-//Velorin Ruru//Velorin Ruru " RURU_VERSION "//EN"));
    // libical prints the empty calendar complete with its end line, which is cut off so that tasks
    // can follow; WriteCalendar adds it back last.
    std::string text = ComponentText(calendar.get());
    if (text.ends_with(kCalendarEnd))
        text.resize(text.size() - kCalendarEnd.size());
    return text;
}

// The text of libical's first error inside `component`.
std::string FirstError(icalcomponent* component)
{
    // The component's own error comes before those of its children.
    if (icalproperty* error = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY)) {
        const char* text = icalproperty_get_xlicerror(error);
        return text ? text : "";
    }
    // libical keeps the loop's position inside the component walked, so the recursion, which walks
    // the inner one, does not disturb it.
    for (icalcomponent* inner = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); inner;
         inner = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT)) {
        if (std::string text = FirstError(inner); !text.empty())
            return text;
    }
    return {};
}

// Appends to `read`, so several calendars add up. Only direct children count: an alarm inside a
// VTODO is not another component here.
void ReadComponents(icalcomponent* calendar, CalendarTasks& read)
{
    for (icalcomponent* inner = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); inner;
         inner = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT)) {
        if (icalcomponent_isa(inner) == ICAL_VTODO_COMPONENT)
            read.tasks.push_back(TaskOfVtodo(inner));
        else
            ++read.otherComponents;
    }
}

} // namespace

bool WriteCalendar(const RuruDocument& doc, const std::string& filter, const std::string& attachFolder,
                   const ChunkWrite& write)
{
    const bool all = filter == kAllCategories;
    std::string pending = CalendarHead();
    // The time is taken once, so all tasks of an export carry the same stamp.
    VtodoPlace place{.attachFolder = attachFolder, .now = std::time(nullptr)};
    const std::span<const Task> tasks = doc.tasks.Items();
    for (std::size_t position = 0; position < tasks.size(); ++position) {
        const Task& task = tasks[position];
        if (!all && task.category != filter)
            continue;
        // The position is that in the whole list, not among the tasks shown, so a task keeps its
        // UID whichever filter it is exported under.
        const std::string uid = TaskUid(doc.path, position);
        place.uid = uid;
        const Component todo = VtodoOfTask(task, place);
        pending += ComponentText(todo.get());
        // Checked after a whole task, so a piece ends between components and may exceed the size:
        // 1,048,500 bytes plus a task of 300 go out as 1,048,800.
        if (pending.size() >= kPieceSize) {
            if (!write(pending))
                return false;
            pending.clear();
        }
    }
    // Runs even when no task matched, which gives a valid frame with nothing in it.
    pending += kCalendarEnd;
    return write(pending);
}

bool ReadCalendar(std::string_view text, CalendarTasks& read, std::string& problem)
{
    // The parser takes a C string and would stop at a NUL, silently losing the tasks after it.
    if (text.find('\0') != std::string_view::npos) {
        problem = "it holds a NUL byte, which no calendar file does";
        return false;
    }
    const Component root{icalparser_parse_string(std::string(text).c_str())};
    if (!root) {
        problem = "no complete calendar (BEGIN:VCALENDAR ... END:VCALENDAR) in it";
        return false;
    }
    // libical reads on past bad lines and records them as error properties, so getting a root does
    // not prove the text valid.
    if (icalcomponent_count_errors(root.get()) > 0) {
        problem = "it is not a valid calendar: " + FirstError(root.get());
        return false;
    }
    // Several calendars in one file come inside one XROOT.
    const icalcomponent_kind kind = icalcomponent_isa(root.get());
    if (kind == ICAL_VCALENDAR_COMPONENT) {
        ReadComponents(root.get(), read);
        return true;
    }
    if (kind == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* calendar = icalcomponent_get_first_component(root.get(), ICAL_ANY_COMPONENT);
             calendar; calendar = icalcomponent_get_next_component(root.get(), ICAL_ANY_COMPONENT)) {
            // Tasks of earlier calendars may already be in `read` at this point.
            if (icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT) {
                problem = "it holds a component outside of any VCALENDAR";
                return false;
            }
            ReadComponents(calendar, read);
        }
        return true;
    }
    problem = "it is no calendar: it does not begin with BEGIN:VCALENDAR";
    return false;
}

} // namespace ruru
