// What every `ruru` command does around its own work: load a file without ever creating it,
// run a change under the file's lock and save it, turn rows into tasks, and report a failure
// in one line.
#pragma once

#include "cli/commands.h"
#include "model/document.h"

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ruru {

// "ruru COMMAND: problem" on standard error; returns kExitUsage.
int UsageError(std::string_view command, std::string_view problem);

// Loads an existing file; prints why on failure. `completeList`, when given, tells whether the
// file was a complete list.
bool LoadExisting(const CliContext& context, const std::string& file, RuruDocument& doc,
                  bool* completeList = nullptr);

// Loads an existing file to change it. A file that was not a complete list is refused, with
// the window's question naming it `shown`, unless `force`: saving would replace text that is
// no list's.
bool LoadForChange(const CliContext& context, const std::string& file, RuruDocument& doc, bool force,
                   const std::string& shown);

// The filter of a read or a row number: "All" or a category of the list; prints the problem
// otherwise.
bool KnownFilter(const RuruDocument& doc, std::string_view command, const std::string& filter);

// Reads an existing file task by task, keeping none: `each` gets every task as it is read
// and stops the reading by answering false. Prints why when the file cannot be read; the
// tasks before a read error have been handed out by then.
// `head` gets the header, project name and categories before the first task is handed out.
bool ScanExisting(const CliContext& context, const std::string& file, RuruDocument& head,
                  const std::function<bool(const Task&)>& each);

// Changes the document and returns an exit code; `report` is printed once the file is saved.
using Change = std::function<int(RuruDocument& doc, std::string& report)>;

// Changes FILE, the first operand, as LoadForChange allows (--force). Holds the file's lock
// from before the load until after the save. The file is saved only when `change` returned
// kExitOk and marked the document modified.
int ChangeFile(const CliContext& context, const Arguments& args, const Change& change);

// "1 task", "3 tasks": the count and the word for it.
std::string Counted(std::size_t count, const char* one, const char* many);

// Standard output, in large pieces.
void PrintLine(std::string_view text);
// Flushes standard output; kExitFileError when it cannot be written.
int Finish();
// Flushes standard output once `file` has been changed as `code` says. The file's state
// decides the exit code, so an output that cannot be written is only told: `code` comes back.
// `done`: what became of the file, for the message ("saved notes.vlr").
int FinishAfterChange(const std::string& done, int code);

// The tasks behind rows of `ruru rows FILE filter` (1-based, as printed), in the order given.
// False with `problem` set for a row that is not a number from 1 to the row count.
bool TaskPositionsOfRows(const RuruDocument& doc, const std::string& filter,
                         std::span<const std::string> rows, std::vector<std::size_t>& positions,
                         std::string& problem);

} // namespace ruru
