/*
 * Prints a list in the format that --format names. The format is checked before the file is loaded
 * and the category after it, so a refused command prints nothing on standard output. Both writers
 * then send their bytes through one callback.
 */
#include "calendar/calendar_file.h"
#include "cli/cli_files.h"
#include "cli/commands.h"
#include "cli/export_formats.h"

#include <cstdio>

namespace ruru {

int ExportCommand(const CliContext& context, const Arguments& args)
{
    const std::optional<std::string> name = args.Value("format");
    if (!name)
        return UsageError("export",
                          "say which format with --format csv, json, todotxt, markdown, html or ics");
    // ExportFormatNamed() does not know "ics", so the calendar is recognised apart from the other
    // formats.
    const bool calendar = *name == "ics";
    const std::optional<ExportFormat> format = ExportFormatNamed(*name);
    if (!format && !calendar)
        return UsageError("export",
                          "the format is csv, json, todotxt, markdown, html or ics, not \"" + *name + "\"");
    RuruDocument doc;
    if (!LoadExisting(context, args.operands[0], doc))
        return kExitFileError;
    const std::string filter = args.Value("category").value_or(kAllCategories);
    if (!KnownFilter(doc, "export", filter))
        return kExitUsage;
    const ChunkWrite toOutput = [](std::string_view bytes) {
        return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    };
    // Dereferencing `format` is sound here: it can be empty only when `calendar` is true.
    const bool written = calendar ? WriteCalendar(doc, filter, context.workingFolder, toOutput)
                                  : ExportDocument(doc, *format, filter, toOutput);
    if (!written) {
        std::fprintf(stderr, "ruru: cannot write the output\n");
        return kExitFileError;
    }
    // Standard output is buffered, so a write error may show only at this flush.
    return Finish();
}

} // namespace ruru
