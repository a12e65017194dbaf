// Entry point of `ruru`: finds the command's row in the table, checks the command line
// against it and runs the command.
#include "cli/cli_files.h"
#include "cli/command_table.h"
#include "storage/file_names.h"
#include "storage/large_pages.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

using ruru::CommandSpec;

// The message goes to stderr, so stdout stays empty when no command ran.
int NoCommand(const std::string& problem)
{
    std::fprintf(stderr, "ruru: %s; run \"ruru --help\" for usage\n", problem.c_str());
    return ruru::kExitUsage;
}

int PrintHelp(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    return ruru::Finish();
}

bool IsHelp(std::string_view arg)
{
    return arg == "--help" || arg == "-h";
}

// The row named by the first one or two words of the command line; `used` says how many.
const CommandSpec* FindCommand(const std::vector<std::string>& words, std::size_t& used)
{
    // Needs at least one word; main has returned before this when there is none. The first
    // matching row wins, and `used` is left alone when nothing matches.
    for (const CommandSpec& command : ruru::Commands()) {
        const std::string& first = words[0];
        if (command.name == first) {
            used = 1;
            return &command;
        }
        // For "category add Home" the joined name is "category add", so `used` becomes 2 and the
        // operands start at "Home".
        if (words.size() > 1 && command.name == first + " " + words[1]) {
            used = 2;
            return &command;
        }
    }
    return nullptr;
}

// The commands whose name is `group`, a space and one more word ("category add", ...).
std::vector<const CommandSpec*> GroupMembers(std::string_view group)
{
    std::vector<const CommandSpec*> members;
    for (const CommandSpec& command : ruru::Commands()) {
        // The size test keeps the index after it in range, and the space test keeps "cat" from
        // matching "category add".
        if (command.name.size() > group.size() && command.name.substr(0, group.size()) == group &&
            command.name[group.size()] == ' ')
            members.push_back(&command);
    }
    return members;
}

} // namespace

int main(int argc, char** argv)
{
    // As the program sets it up: a big list's strings land in large pages.
    ruru::SetUpHeapForLargeLists();
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty())
        return NoCommand("no command given");
    // Looked at before the table, so these words win over a row of the same name.
    if (IsHelp(words[0]) || words[0] == "help")
        return PrintHelp(ruru::OverviewHelp());
    if (words[0] == "--version")
        return PrintHelp("ruru " RURU_VERSION "\n");

    std::size_t used = 0;
    const CommandSpec* command = FindCommand(words, used);
    // A first word that only begins longer names, such as "category", is a group and gets a list
    // of its members instead of "unknown command".
    if (command == nullptr) {
        const std::vector<const CommandSpec*> group = GroupMembers(words[0]);
        if (group.empty())
            return NoCommand("unknown command \"" + words[0] + "\"");
        std::string usages;
        std::string choices;
        for (const CommandSpec* member : group) {
            usages.append("usage: ruru ").append(member->usage).append("\n");
            // Drops the group's name and the space after it: "category add" without its first 9
            // characters is "add".
            choices.append(choices.empty() ? "" : ", ").append(member->name.substr(words[0].size() + 1));
        }
        // Asking for help on a group prints the usages to stdout; a missing or wrong second word
        // is a usage error.
        if (words.size() > 1 && IsHelp(words[1]))
            return PrintHelp(usages);
        return NoCommand("\"" + words[0] + "\" is followed by one of " + choices);
    }

    // `used` is 1 or 2 and never more than the number of words, so the range is valid, though it
    // may be empty.
    const std::vector<std::string> rest(words.begin() + static_cast<std::ptrdiff_t>(used), words.end());
    ruru::Arguments args;
    std::string problem;
    const std::string usage = "; usage: ruru " + std::string(command->usage);
    if (!ruru::ParseArguments(rest, command->options, args, problem))
        return ruru::UsageError(command->name, problem + usage);
    // Comes before the operand count, so that "ruru merge --help" works without operands.
    if (args.help)
        return PrintHelp(ruru::CommandHelp(*command));
    if (args.operands.size() < command->minOperands || args.operands.size() > command->maxOperands)
        return ruru::UsageError(command->name, "wrong number of operands" + usage);

    // With an error code the call does not throw when the current folder cannot be determined, for
    // example because it was deleted; "/" then stands in as the working folder.
    std::error_code error;
    const std::string current = std::filesystem::current_path(error).native();
    return command->run(ruru::CliContext{error ? std::string("/") : ruru::WithTrailingSlash(current)}, args);
}
