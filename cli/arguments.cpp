/*
 * Turns the words of a command line into an Arguments in one pass from left to right, looking each
 * option up in the command's table. An option is stored under the table's long name whichever way
 * it was written, so Value and Has are asked by long name only. The stored names are views of the
 * table's strings, which must outlive the Arguments.
 */
#include "cli/arguments.h"

#include <algorithm>

namespace ruru {

std::optional<std::string> Arguments::Value(std::string_view longName) const
{
    // Searched from the end: after --priority=1 --priority=3 the answer is 3.
    for (auto option = options.rbegin(); option != options.rend(); ++option) {
        if (option->first == longName)
            return option->second;
    }
    return std::nullopt;
}

bool Arguments::Has(std::string_view longName) const
{
    return std::any_of(options.begin(), options.end(),
                       [longName](const auto& option) { return option.first == longName; });
}

namespace {

const OptionSpec* FindOption(std::span<const OptionSpec> options, std::string_view written)
{
    for (const OptionSpec& option : options) {
        // A short name matches only a word of two characters, so -p5 is an unknown option, not -p
        // with the value 5.
        const bool isShort = written.size() == 2 && written[0] == '-' && option.shortName != '\0' &&
                             written[1] == option.shortName;
        const bool isLong =
            written.size() > 2 && written.substr(0, 2) == "--" && written.substr(2) == option.longName;
        if (isShort || isLong)
            return &option;
    }
    return nullptr;
}

} // namespace

bool ParseArguments(std::span<const std::string> args, std::span<const OptionSpec> options, Arguments& parsed,
                    std::string& problem)
{
    parsed = Arguments{};
    bool optionsEnded = false;
    for (std::size_t at = 0; at < args.size(); ++at) {
        const std::string& arg = args[at];
        // A lone dash is an operand too, as is an empty word.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            parsed.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            parsed.help = true;
            continue;
        }
        // --name=value for long options that take a value.
        std::string_view written = arg;
        std::optional<std::string> inlineValue;
        // Split at the first equals sign: --text=a=b gives the value a=b.
        if (const auto equals = written.find('=');
            written.substr(0, 2) == "--" && equals != std::string_view::npos) {
            inlineValue = std::string(written.substr(equals + 1));
            written = written.substr(0, equals);
        }
        const OptionSpec* option = FindOption(options, written);
        if (option == nullptr) {
            problem = "unknown option " + std::string(written);
            return false;
        }
        if (option->valueName.empty()) {
            // Even --done= is refused for a switch, since an empty inline value is still a value.
            if (inlineValue) {
                problem = "option " + std::string(written) + " takes no value";
                return false;
            }
            parsed.options.emplace_back(option->longName, std::string());
            continue;
        }
        if (!inlineValue) {
            if (at + 1 >= args.size()) {
                problem = "option " + std::string(written) + " needs a " + std::string(option->valueName);
                return false;
            }
            // The next word is taken whatever it looks like, "--" included; ++at keeps the loop
            // from parsing it again.
            inlineValue = args[++at];
        }
        parsed.options.emplace_back(option->longName, std::move(*inlineValue));
    }
    return true;
}

} // namespace ruru
