// The command line of one `ruru` command: options from the command's own table, anywhere among
// the operands, so a script can put them where it likes; "--" ends the options, for a task
// text that begins with a dash.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ruru {

struct OptionSpec {
    char shortName;             // '\0' for none
    std::string_view longName;  // without the dashes
    std::string_view valueName; // empty for a switch; else the value's name in the help, e.g. "CATEGORY"
    std::string_view help;      // one line
};

struct Arguments {
    std::vector<std::string> operands;
    std::vector<std::pair<std::string_view, std::string>> options; // long name, value ("" for a switch)
    bool help = false;                                             // -h or --help was given

    // The last value given for the option, if any.
    std::optional<std::string> Value(std::string_view longName) const;
    bool Has(std::string_view longName) const;
};

// Splits `args` by `options`. False with `problem` set (one line, no prefix) for an unknown
// option or one whose value is missing.
bool ParseArguments(std::span<const std::string> args, std::span<const OptionSpec> options, Arguments& parsed,
                    std::string& problem);

} // namespace ruru
