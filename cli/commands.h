// The commands of the `ruru` tool, one function each over the parsed command line, so the
// command table is plain data. Each returns the process exit code and prints its own one-line
// failure. The table has checked the number of operands before a command runs.
#pragma once

#include "cli/arguments.h"

#include <string>

namespace ruru {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1; // a file could not be read or written
inline constexpr int kExitUsage = 2;     // a bad command line

struct CliContext {
    std::string workingFolder; // with a trailing '/'; relative file names are taken inside it
};

// Reading: FILE first.
int RowsCommand(const CliContext& context, const Arguments& args);       // FILE [CATEGORY]
int CategoriesCommand(const CliContext& context, const Arguments& args); // FILE
int CompletionCommand(const CliContext& context, const Arguments& args); // FILE
int ExportCommand(const CliContext& context, const Arguments& args);     // FILE

// Creating: FILE as an empty list (refused when it exists).
int NewCommand(const CliContext& context, const Arguments& args); // FILE

// Changing: each locks FILE, loads it, changes the document as the program's command does and
// saves it; a refused change leaves the file untouched. A file that was not a complete list is
// refused without --force. Once the file is saved, an output that fails is only told.
int SortCommand(const CliContext& context, const Arguments& args);           // FILE tasks|categories asc|desc
int AddCommand(const CliContext& context, const Arguments& args);            // FILE TEXT
int DoneCommand(const CliContext& context, const Arguments& args);           // FILE ROW...
int UndoneCommand(const CliContext& context, const Arguments& args);         // FILE ROW...
int EditCommand(const CliContext& context, const Arguments& args);           // FILE ROW
int DeleteCommand(const CliContext& context, const Arguments& args);         // FILE ROW...
int CategoryAddCommand(const CliContext& context, const Arguments& args);    // FILE NAME
int CategoryRenameCommand(const CliContext& context, const Arguments& args); // FILE OLD NEW
int CategoryDeleteCommand(const CliContext& context, const Arguments& args); // FILE NAME
int ImportCommand(const CliContext& context, const Arguments& args);         // FILE FOLDER
int ImportIcsCommand(const CliContext& context, const Arguments& args);      // FILE CALENDAR

// BASE MINE THEIRS [NAME]: the three-way merge into MINE, named NAME in messages (git's %P);
// FILE COPY: a conflict copy merged into FILE. Exits 0 without conflicts, 1 when both versions
// were kept somewhere, 2 when a file cannot be read, the target is no complete list (without
// --force) or cannot be written (every file then unchanged), or for a bad command line.
int MergeCommand(const CliContext& context, const Arguments& args);

} // namespace ruru
