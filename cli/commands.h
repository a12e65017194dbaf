// The commands of the `ruru` tool, one function each, so the dispatch table in main.cpp is
// plain data. Each returns the process exit code and prints its own one-line failure.
#pragma once

#include <string>

namespace ruru {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFileError = 1; // a file could not be read or written
inline constexpr int kExitUsage = 2;     // a bad command line

struct CliContext {
    std::string workingFolder; // with a trailing '/'; relative file names are taken inside it
};

int RowsCommand(const CliContext& context, const std::string& file, const std::string& category);
int CategoriesCommand(const CliContext& context, const std::string& file);
int CompletionCommand(const CliContext& context, const std::string& file);
// what: "tasks" or "categories"; direction: "asc" or "desc" (checked by the caller).
int SortCommand(const CliContext& context, const std::string& file, const std::string& what,
                const std::string& direction);

} // namespace ruru
