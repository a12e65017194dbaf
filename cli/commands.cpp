#include "cli/commands.h"

#include "cli/row_output.h"
#include "model/completion.h"
#include "model/document.h"
#include "model/sorting.h"
#include "storage/file_input.h"
#include "storage/file_names.h"
#include "storage/todo_file.h"

#include <cstdio>

namespace ruru {
namespace {

// Loads an existing file without ever creating one; prints why on failure.
bool LoadExisting(const CliContext& context, const std::string& file, RuruDocument& doc)
{
    // The file-name rules end a name at a double quote, so such a name would load another file.
    if (file.find('"') != std::string::npos) {
        std::fprintf(stderr, "ruru: cannot read %s: names with a double quote are not supported\n",
                     file.c_str());
        return false;
    }
    const std::string path = ResolvePath(context.workingFolder, file);
    FileInput probe;
    const OpenResult opened = OpenInput(path, MissingFile::Fail, probe);
    if (!opened.ok) {
        std::fprintf(stderr, "ruru: cannot read %s: %s\n", file.c_str(), opened.message.c_str());
        return false;
    }
    if (LoadDocument(doc, path, context.workingFolder, false, MissingFile::Fail) != LoadStatus::Loaded) {
        std::fprintf(stderr, "ruru: cannot read %s: read error\n", file.c_str());
        return false;
    }
    return true;
}

void PrintLine(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

int Finish()
{
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "ruru: cannot write the output\n");
        return kExitFileError;
    }
    return kExitOk;
}

} // namespace

int RowsCommand(const CliContext& context, const std::string& file, const std::string& category)
{
    RuruDocument doc;
    if (!LoadExisting(context, file, doc))
        return kExitFileError;
    if (!WriteTaskRows(doc.tasks.Items(), category, stdout)) {
        std::fprintf(stderr, "ruru: cannot write the output\n");
        return kExitFileError;
    }
    return Finish();
}

int CategoriesCommand(const CliContext& context, const std::string& file)
{
    RuruDocument doc;
    if (!LoadExisting(context, file, doc))
        return kExitFileError;
    for (const Category& category : doc.categories.items)
        PrintLine(category.name);
    return Finish();
}

int CompletionCommand(const CliContext& context, const std::string& file)
{
    RuruDocument doc;
    if (!LoadExisting(context, file, doc))
        return kExitFileError;
    PrintLine(CalculateProjectCompletion(doc).text);
    return Finish();
}

int SortCommand(const CliContext& context, const std::string& file, const std::string& what,
                const std::string& direction)
{
    RuruDocument doc;
    if (!LoadExisting(context, file, doc))
        return kExitFileError;
    const int order = direction == "asc" ? kSortAscending : kSortDescending;
    if (what == "tasks")
        SortTasks(doc, order);
    else
        SortCategories(doc, order);
    const WriteResult written = WriteDocument(doc, context.workingFolder);
    if (!written.ok) {
        std::fprintf(stderr, "ruru: %s\n", written.message.c_str());
        return kExitFileError;
    }
    return kExitOk;
}

} // namespace ruru
