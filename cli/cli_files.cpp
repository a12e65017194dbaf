#include "cli/cli_files.h"

#include "storage/file_input.h"
#include "storage/file_lock.h"
#include "storage/file_names.h"
#include "storage/todo_file.h"
#include "storage/todo_format.h"

#include <charconv>
#include <cstdio>

namespace ruru {

int UsageError(std::string_view command, std::string_view problem)
{
    std::fprintf(stderr, "ruru %.*s: %.*s\n", static_cast<int>(command.size()), command.data(),
                 static_cast<int>(problem.size()), problem.data());
    return kExitUsage;
}

namespace {

bool CannotRead(const std::string& file, const std::string& why)
{
    std::fprintf(stderr, "ruru: cannot read %s: %s\n", file.c_str(), why.c_str());
    return false;
}

// The file-name rules end a name at a double quote, so such a name would load another file.
bool NameIsUsable(const std::string& file)
{
    return file.find('"') == std::string::npos ||
           CannotRead(file, "names with a double quote are not supported");
}

} // namespace

bool LoadExisting(const CliContext& context, const std::string& file, RuruDocument& doc)
{
    if (!NameIsUsable(file))
        return false;
    const std::string path = ResolvePath(context.workingFolder, file);
    FileInput probe;
    const OpenResult opened = OpenInput(path, MissingFile::Fail, probe);
    if (!opened.ok)
        return CannotRead(file, opened.message);
    if (LoadDocument(doc, path, context.workingFolder, false, MissingFile::Fail) != LoadStatus::Loaded)
        return CannotRead(file, "read error");
    return true;
}

bool ScanExisting(const CliContext& context, const std::string& file,
                  const std::function<bool(const Task&)>& each)
{
    if (!NameIsUsable(file))
        return false;
    FileInput input;
    const OpenResult opened = OpenInput(ResolvePath(context.workingFolder, file), MissingFile::Fail, input);
    if (!opened.ok)
        return CannotRead(file, opened.message);
    LineReader reader = MakeFileLineReader(input);
    RuruDocument head;
    return ScanTodo(reader, head, each) || CannotRead(file, "read error");
}

int ChangeFile(const CliContext& context, const std::string& file, const Change& change)
{
    if (!NameIsUsable(file))
        return kExitFileError;
    FileLock lock;
    const LockResult locked = LockForUpdate(ResolvePath(context.workingFolder, file), lock);
    if (!locked.ok) {
        CannotRead(file, locked.message);
        return kExitFileError;
    }
    RuruDocument doc;
    if (!LoadExisting(context, file, doc))
        return kExitFileError;
    std::string report;
    if (const int code = change(doc, report); code != kExitOk)
        return code;
    if (doc.modified) {
        const WriteResult written = WriteDocument(doc, context.workingFolder);
        if (!written.ok) {
            std::fprintf(stderr, "ruru: %s\n", written.message.c_str());
            return kExitFileError;
        }
    }
    lock.Release();
    if (!report.empty())
        PrintLine(report);
    return Finish();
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

bool ShownUnder(const Task& task, const std::string& filter)
{
    return filter == kAllCategories || task.category == filter;
}

bool TaskPositionsOfRows(const RuruDocument& doc, const std::string& filter,
                         std::span<const std::string> rows, std::vector<std::size_t>& positions,
                         std::string& problem)
{
    const auto& tasks = doc.tasks.Items();
    // Row r of the filtered list is shown[r - 1]; without a filter row r is task r - 1.
    std::vector<std::size_t> shown;
    const bool all = filter == kAllCategories;
    if (!all) {
        for (std::size_t at = 0; at < tasks.size(); ++at) {
            if (ShownUnder(tasks[at], filter))
                shown.push_back(at);
        }
    }
    const std::size_t rowCount = all ? tasks.size() : shown.size();
    positions.clear();
    for (const std::string& row : rows) {
        std::size_t number = 0;
        const auto [end, error] = std::from_chars(row.data(), row.data() + row.size(), number);
        // Digits only: no sign, no blanks, nothing after them.
        if (error != std::errc{} || end != row.data() + row.size() || number == 0) {
            problem = "bad ROW \"" + row + "\": rows are numbered from 1, as `ruru rows` prints them";
            return false;
        }
        if (number > rowCount) {
            problem = "no row " + row + ": the list has " + std::to_string(rowCount) + " row" +
                      (rowCount == 1 ? "" : "s") + (all ? "" : " in category \"" + filter + "\"");
            return false;
        }
        positions.push_back(all ? number - 1 : shown[number - 1]);
    }
    return true;
}

} // namespace ruru
