// `ruru import-ics`: the VTODOs of an iCalendar file appended as tasks.
#include "calendar/calendar_file.h"
#include "cli/cli_files.h"
#include "cli/commands.h"
#include "model/document_edits.h"
#include "storage/file_input.h"
#include "storage/file_names.h"

#include <cstdio>

namespace ruru {

// Reads the whole calendar before ChangeFile locks and loads the list, so a calendar that cannot
// be read or parsed ends the command with the list untouched. The list is operands[0], which
// ChangeFile takes from args itself.
int ImportIcsCommand(const CliContext& context, const Arguments& args)
{
    const std::string& calendarFile = args.operands[1];
    FileInput input;
    const OpenResult opened =
        OpenInput(ResolvePath(context.workingFolder, calendarFile), MissingFile::Fail, input);
    std::string text;
    // ReadAll runs only after a good open, so opened.ok tells the message below which of the two
    // failed.
    if (!opened.ok || !ReadAll(input, text)) {
        std::fprintf(stderr, "ruru import-ics: cannot read %s: %s\n", calendarFile.c_str(),
                     opened.ok ? "a read error" : opened.message.c_str());
        return kExitFileError;
    }
    CalendarTasks read;
    if (std::string problem; !ReadCalendar(text, read, problem))
        return UsageError("import-ics", calendarFile + ": " + problem + "; nothing was added");
    return ChangeFile(context, args, [&](RuruDocument& doc, std::string& report) {
        for (Task& task : read.tasks) {
            // As Add Category does, a category the list lacks comes at the end.
            if (!task.category.empty() && !HasCategory(doc, task.category))
                AppendNewCategory(doc, task.category, CategoryAddMarks::IfAdded);
            // Moved last, because the category is still needed above. The moved-from tasks stay in
            // read.tasks, so its size is still right for the report.
            AddNumberedTask(doc, std::move(task));
        }
        report = Counted(read.tasks.size(), "task", "tasks") + " added, " +
                 Counted(read.otherComponents, "other component", "other components") + " ignored";
        return kExitOk;
    });
}

} // namespace ruru
