// Any bytes read as a calendar must be refused with a reason or give tasks, and those tasks
// written as a calendar must read back as themselves, field for field.
#include "calendar/calendar_file.h"
#include "model/document_edits.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    ruru::CalendarTasks read;
    std::string problem;
    if (!ruru::ReadCalendar(input, read, problem)) {
        if (problem.empty())
            std::abort();
        return 0;
    }
    ruru::RuruDocument doc;
    doc.path = "/lists/fuzz.vlr";
    for (const ruru::Task& task : read.tasks)
        ruru::AddNumberedTask(doc, task);
    std::string written;
    ruru::WriteCalendar(doc, ruru::kAllCategories, "/", [&](std::string_view bytes) {
        written += bytes;
        return true;
    });
    ruru::CalendarTasks again;
    if (!ruru::ReadCalendar(written, again, problem) || again.tasks.size() != read.tasks.size() ||
        again.otherComponents != 0)
        std::abort();
    for (std::size_t i = 0; i < read.tasks.size(); ++i) {
        const ruru::Task& a = read.tasks[i];
        const ruru::Task& b = again.tasks[i];
        if (a.text != b.text || a.notes != b.notes || a.category != b.category || a.priority != b.priority ||
            a.completed != b.completed || a.externalFile != b.externalFile)
            std::abort();
    }
    return 0;
}
