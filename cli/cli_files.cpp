/*
 * Loads, checks and saves list files for the commands and prints what they report. ChangeFile
 * carries a whole change: it locks the file, loads it, runs the caller's change on the document in
 * memory, saves if the document is marked modified, then unlocks and prints. For reading,
 * LoadExisting fills a whole document, while ScanExisting passes the tasks to a callback. Problems
 * go to stderr, which leaves stdout to the results.
 */
#include "cli/cli_files.h"

#include "cli/export_output.h"
#include "model/document_edits.h"
#include "storage/file_input.h"
#include "storage/file_lock.h"
#include "storage/file_names.h"
#include "storage/todo_file.h"
#include "storage/todo_format.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

namespace ruru {

std::string Counted(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

int UsageError(std::string_view command, std::string_view problem)
{
    // A string_view need not end in a NUL, so the lengths are passed along.
    std::fprintf(stderr, "ruru %.*s: %.*s\n", static_cast<int>(command.size()), command.data(),
                 static_cast<int>(problem.size()), problem.data());
    return kExitUsage;
}

namespace {

// The result is false in every case, so a caller can return it directly or put it after ||.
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

bool LoadExisting(const CliContext& context, const std::string& file, RuruDocument& doc, bool* completeList)
{
    if (!NameIsUsable(file))
        return false;
    const std::string path = ResolvePath(context.workingFolder, file);
    FileInput probe;
    // Opened once just for the message: a failure of LoadDocument below can only be told as "read
    // error".
    const OpenResult opened = OpenInput(path, MissingFile::Fail, probe);
    if (!opened.ok)
        return CannotRead(file, opened.message);
    if (LoadDocument(doc, path, context.workingFolder, false, MissingFile::Fail, nullptr, nullptr,
                     completeList) != LoadStatus::Loaded)
        return CannotRead(file, "read error");
    return true;
}

// Saving replaces the file's content, so a file not reported as a complete list is refused here
// unless force is set.
bool LoadForChange(const CliContext& context, const std::string& file, RuruDocument& doc, bool force,
                   const std::string& shown)
{
    bool complete = true;
    if (!LoadExisting(context, file, doc, &complete))
        return false;
    if (complete || force)
        return true;
    std::fprintf(stderr, "ruru: %s Give --force to replace it.\n", NotAListQuestion(shown).c_str());
    return false;
}

// Prints the problem itself; the caller only has to return its exit code.
bool KnownFilter(const RuruDocument& doc, std::string_view command, const std::string& filter)
{
    if (filter == kAllCategories || HasCategory(doc, filter))
        return true;
    UsageError(command, "no category \"" + filter + "\"");
    return false;
}

bool ScanExisting(const CliContext& context, const std::string& file, RuruDocument& head,
                  const std::function<bool(const Task&)>& each)
{
    if (!NameIsUsable(file))
        return false;
    FileInput input;
    const OpenResult opened = OpenInput(ResolvePath(context.workingFolder, file), MissingFile::Fail, input);
    if (!opened.ok)
        return CannotRead(file, opened.message);
    LineReader reader = MakeFileLineReader(input);
    return ScanTodo(reader, head, each) || CannotRead(file, "read error");
}

int ChangeFile(const CliContext& context, const Arguments& args, const Change& change)
{
    const std::string& file = args.operands[0];
    if (!NameIsUsable(file))
        return kExitFileError;
    // Locked before the load and held past the save, so that another holder of the lock cannot
    // save in between and have its change overwritten by this older copy.
    FileLock lock;
    const LockResult locked = LockForUpdate(ResolvePath(context.workingFolder, file), lock);
    if (!locked.ok) {
        CannotRead(file, locked.message);
        return kExitFileError;
    }
    RuruDocument doc;
    if (!LoadForChange(context, file, doc, args.Has("force"), file))
        return kExitFileError;
    std::string report;
    // A refused change returns before the save, so whatever it already did to doc is dropped and
    // the file stays as it was.
    if (const int code = change(doc, report); code != kExitOk)
        return code;
    const bool save = doc.modified;
    if (save) {
        const WriteResult written = WriteDocument(doc, context.workingFolder);
        if (!written.ok) {
            std::fprintf(stderr, "ruru: %s\n", written.message.c_str());
            return kExitFileError;
        }
    }
    // The file is finished by now, and printing can block on a slow reader of stdout; others need
    // not wait for that.
    lock.Release();
    if (!report.empty())
        PrintLine(report);
    return FinishAfterChange(save ? "saved " + file : file + " needed no change", kExitOk);
}

void PrintLine(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
}

int Finish()
{
    // Output is buffered, so a full disk or closed pipe may show only at this flush.
    if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "ruru: cannot write the output\n");
        return kExitFileError;
    }
    return kExitOk;
}

// The code is passed through even when printing fails, because the change is already saved: a
// script that took this for a failure and ran the command again could add its task twice.
int FinishAfterChange(const std::string& done, int code)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        const int error = errno;
        std::fprintf(stderr, "ruru: %s; could not print the result: %s\n", done.c_str(),
                     std::strerror(error));
    }
    return code;
}

// The positions come in the order of the rows, and a row given twice gives its position twice. On
// false, positions may already hold the rows before the bad one.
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
        // For an unsigned number from_chars takes no minus sign, and one too large for size_t
        // comes back as an error, so both are a bad ROW. For "2x" it stops at the x, short of the
        // end.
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
        // With the tasks at 1, 4 and 6 shown, row 2 is shown[1], position 4. The checks above keep
        // number between 1 and rowCount, so the subtraction cannot wrap.
        positions.push_back(all ? number - 1 : shown[number - 1]);
    }
    return true;
}

} // namespace ruru
