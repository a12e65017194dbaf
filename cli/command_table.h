// Every `ruru` command as one row of data: its name, its usage line, its help text, its
// options and how many operands it takes. The dispatcher, the argument checks and --help all
// read this table, so none of them can drift from the others.
#pragma once

#include "cli/arguments.h"
#include "cli/commands.h"

#include <cstddef>
#include <limits>
#include <span>
#include <string_view>

namespace ruru {

inline constexpr std::size_t kAnyNumber = std::numeric_limits<std::size_t>::max();

struct CommandSpec {
    std::string_view name;        // as typed: "add", "category rename"
    std::string_view usage;       // after "ruru "
    std::string_view summary;     // one line for the overview
    std::string_view description; // paragraphs for "ruru COMMAND --help"
    std::span<const OptionSpec> options;
    std::size_t minOperands;
    std::size_t maxOperands; // kAnyNumber for no limit
    int (*run)(const CliContext&, const Arguments&);
};

std::span<const CommandSpec> Commands();

// "ruru --help": every command's usage and summary.
std::string OverviewHelp();
// "ruru COMMAND --help".
std::string CommandHelp(const CommandSpec& command);

} // namespace ruru
