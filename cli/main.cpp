// Entry point of `ruru`: the commands are rows of one table (name, argument counts, handler),
// so the usage text and the argument checks cannot drift from the commands themselves.
#include "cli/commands.h"
#include "model/document.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using Arguments = std::vector<std::string>;

struct Command {
    std::string_view name;
    std::string_view usage;
    std::size_t minArguments; // after the command name
    std::size_t maxArguments;
    int (*run)(const ruru::CliContext&, const Arguments&);
};

bool IsOneOf(const std::string& value, std::string_view first, std::string_view second)
{
    return value == first || value == second;
}

constexpr std::array<Command, 4> kCommands = {{
    {"rows", "rows FILE [CATEGORY]", 1, 2,
     [](const ruru::CliContext& context, const Arguments& args) {
         return ruru::RowsCommand(context, args[0], args.size() > 1 ? args[1] : ruru::kAllCategories);
     }},
    {"categories", "categories FILE", 1, 1,
     [](const ruru::CliContext& context, const Arguments& args) {
         return ruru::CategoriesCommand(context, args[0]);
     }},
    {"completion", "completion FILE", 1, 1,
     [](const ruru::CliContext& context, const Arguments& args) {
         return ruru::CompletionCommand(context, args[0]);
     }},
    {"sort", "sort FILE tasks|categories asc|desc", 3, 3,
     [](const ruru::CliContext& context, const Arguments& args) {
         if (!IsOneOf(args[1], "tasks", "categories") || !IsOneOf(args[2], "asc", "desc"))
             return ruru::kExitUsage;
         return ruru::SortCommand(context, args[0], args[1], args[2]);
     }},
}};

int Usage()
{
    std::fprintf(stderr, "usage:\n");
    for (const Command& command : kCommands)
        std::fprintf(stderr, "  ruru %.*s\n", static_cast<int>(command.usage.size()), command.usage.data());
    return ruru::kExitUsage;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    const std::string_view name = argv[1];
    const Arguments args(argv + 2, argv + argc);
    for (const Command& command : kCommands) {
        if (command.name != name)
            continue;
        if (args.size() < command.minArguments || args.size() > command.maxArguments)
            return Usage();
        std::error_code error;
        std::string folder = std::filesystem::current_path(error).native();
        if (folder.empty() || folder.back() != '/')
            folder += '/';
        const int code = command.run(ruru::CliContext{folder}, args);
        return code == ruru::kExitUsage ? Usage() : code;
    }
    return Usage();
}
