// The commands that read a file and the list sort; the other changing commands are in
// change_commands.cpp, export in export_command.cpp.
#include "cli/commands.h"

#include "cli/cli_files.h"
#include "cli/export_output.h"
#include "cli/row_output.h"
#include "model/completion.h"
#include "model/document.h"
#include "model/document_edits.h"
#include "model/text_rules.h"

#include <cstdio>
#include <optional>

namespace ruru {

int RowsCommand(const CliContext& context, const Arguments& args)
{
    // The filter as an operand (the older form) or as -c.
    const std::string filter =
        args.Value("category").value_or(args.operands.size() > 1 ? args.operands[1] : kAllCategories);
    if (args.operands.size() > 1 && args.Has("category"))
        return UsageError("rows", "give the category once, as an operand or with -c");
    // Printed as read: a list of any length takes no more memory than a few rows. The
    // categories are read before the first task, so an unknown filter prints no row.
    TaskRowWriter rows(stdout, args.Has("numbers"));
    RuruDocument head;
    std::optional<bool> known;
    const auto filterKnown = [&] {
        if (!known)
            known = KnownFilter(head, "rows", filter);
        return *known;
    };
    bool written = true;
    const bool read = ScanExisting(context, args.operands[0], head, [&](const Task& task) {
        if (!filterKnown())
            return false;
        written = !ShownUnder(task, filter) || rows.Add(task);
        return written;
    });
    if (read && !filterKnown())
        return kExitUsage;
    written = rows.Finish() && written;
    if (!written) {
        std::fprintf(stderr, "ruru: cannot write the output\n");
        return kExitFileError;
    }
    if (!read)
        return kExitFileError;
    return Finish();
}

int CategoriesCommand(const CliContext& context, const Arguments& args)
{
    RuruDocument doc;
    if (!LoadExisting(context, args.operands[0], doc))
        return kExitFileError;
    for (const Category& category : doc.categories.items)
        PrintLine(category.name);
    return Finish();
}

int CompletionCommand(const CliContext& context, const Arguments& args)
{
    RuruDocument doc;
    if (!LoadExisting(context, args.operands[0], doc))
        return kExitFileError;
    PrintLine(CalculateProjectCompletion(doc).text);
    return Finish();
}

int SortCommand(const CliContext& context, const Arguments& args)
{
    const std::string& what = args.operands[1];
    const std::string& direction = args.operands[2];
    const std::string usage = "; usage: ruru sort FILE tasks|categories asc|desc";
    if (what != "tasks" && what != "categories")
        return UsageError("sort", "sort tasks or categories, not \"" + what + "\"" + usage);
    if (direction != "asc" && direction != "desc")
        return UsageError("sort", "the order is asc or desc, not \"" + direction + "\"" + usage);
    const SortDirection order = direction == "asc" ? SortDirection::Ascending : SortDirection::Descending;
    return ChangeFile(context, args, [&](RuruDocument& doc, std::string&) {
        if (what == "tasks")
            SortTasks(doc, order);
        else
            SortCategories(doc, order);
        return kExitOk;
    });
}

} // namespace ruru
