/*
 * Describes each `ruru` command as one row of constant data and turns those rows into help text.
 * The option arrays come first because the command rows only hold spans on them; the rows in turn
 * name the function that runs the command and the least and greatest number of operands.
 * Commands() hands out the whole table, OverviewHelp() walks all of it and CommandHelp() reads a
 * single row, and both help functions pass their prose through AppendWrapped(). All the data is
 * constexpr at namespace scope, so the views and spans into it stay valid for as long as the
 * program runs.
 */
#include "cli/command_table.h"

#include <array>
#include <string>

namespace ruru {
namespace {

// Here -c selects which tasks the row numbers count and changes no task's category. It has to be
// the same filter that `ruru rows -c` was given, or row 2 means another task.
constexpr OptionSpec kFilterOption{
    'c', "category", "CATEGORY", "number the rows among this category's tasks, as `ruru rows -c` shows them"};
// A short name of '\0' means the option has only its long form, and an empty value name means it
// takes no value. CommandHelp() tests for both, so this one is printed as plain "--force".
constexpr OptionSpec kForceOption{'\0', "force", "",
                                  "change FILE even when it was not a complete Velorin Ruru list; whatever "
                                  "else it held is lost"};
// CommandSpec::options is a span and owns nothing, so even a single shared option needs a named
// array that outlives the table row. The changing commands without other options all point here.
constexpr std::array<OptionSpec, 1> kForceOptions{{kForceOption}};
// There is no --force because `rows` only reads. The category may also come as a second operand,
// which is why the command's row allows two operands; RowsCommand refuses a line that gives it
// both ways.
constexpr std::array<OptionSpec, 2> kRowsOptions{{
    {'c', "category", "CATEGORY", "show only this category's tasks (All: every task)"},
    {'\0', "numbers", "", "begin each row with its number, the ROW that done, undone, edit and delete take"},
}};
// Shared by done, undone and delete, which all take ROW numbers. The order of the entries is the
// order in which --help prints them.
constexpr std::array<OptionSpec, 2> kRowNumberOptions{{kFilterOption, kForceOption}};
// --force is left out because `new` refuses an existing FILE, so there is no old content to
// override.
constexpr std::array<OptionSpec, 1> kNewOptions{{
    {'\0', "name", "NAME", "the project's name (default: Unnamed)"},
}};
// The array size is written by hand and has to follow the entries. One entry too many does not
// compile, but a size left too large compiles and adds an option with an empty name, which --help
// would print as a bare "--".
constexpr std::array<OptionSpec, 7> kAddOptions{{
    {'c', "category", "CATEGORY", "the task's category, which must exist (default: none)"},
    {'p', "priority", "PRIORITY", "1 to 5 (default: 1)"},
    {'n', "note", "NOTE", "the task's note"},
    {'f', "file", "ATTACHED_FILE", "attach this file (a relative name is taken in the current folder)"},
    {'\0', "done", "", "add the task as completed"},
    {'\0', "new-category", "", "add the category of -c first when it does not exist"},
    kForceOption,
}};
// In this command -c is the task's new category, so the filter for row numbers needs another name
// and is called --filter. In `edit FILE 2 -c Home --filter Work`, row 2 is counted among the Work
// tasks and that task moves to Home. An empty value is a real value here, different from leaving
// the option out, which keeps the field.
constexpr std::array<OptionSpec, 8> kEditOptions{{
    {'t', "text", "TEXT", "the new text"},
    {'c', "category", "CATEGORY", "the new category, which must exist (\"\" for none)"},
    {'p', "priority", "PRIORITY", "the new priority, 1 to 5"},
    {'n', "note", "NOTE", "the new note"},
    {'f', "file", "ATTACHED_FILE", "attach this file instead (\"\" for none)"},
    {'\0', "new-category", "", "add the category of -c first when it does not exist"},
    {'\0', "filter", "CATEGORY", "number the rows among this category's tasks"},
    kForceOption,
}};
// -c names one category for all new tasks, while --recursive derives the category from each
// subfolder's path, so the help text limits -c to imports without --recursive.
constexpr std::array<OptionSpec, 6> kImportOptions{{
    {'\0', "recursive", "", "import the subfolders too; each becomes a category named by its path"},
    {'c', "category", "CATEGORY",
     "the new tasks' category without --recursive, which must exist (default: none)"},
    {'p', "priority", "PRIORITY", "the new tasks' priority, 1 to 5 (default: 1)"},
    {'\0', "done", "", "import the tasks as completed"},
    {'\0', "new-category", "", "add the category of -c first when it does not exist"},
    kForceOption,
}};
// The table can demand a number of operands but cannot mark an option as required. ExportCommand
// therefore checks for --format itself and answers with a usage error when it is absent.
constexpr std::array<OptionSpec, 2> kExportOptions{{
    {'\0', "format", "FORMAT", "csv, json, todotxt, markdown, html or ics (required)"},
    {'c', "category", "CATEGORY", "export only this category's tasks"},
}};

// The size follows the rows, so no row can be left empty.
constexpr auto kCommands = std::to_array<CommandSpec>({
    {"rows", "rows FILE [-c CATEGORY] [--numbers]", "print the task list's rows, columns separated by a TAB",
     "Prints one line per task in list order with the six columns of the program's task list: "
     "Task, Category, Priority, Notes, Completed (Yes or No) and External File, separated by a TAB. "
     "The category may also be given as a second operand; one the list does not have is refused.",
     kRowsOptions, 1, 2, RowsCommand},
    {"categories",
     "categories FILE",
     "print the category names in list order",
     "Prints one category name per line, in list order.",
     {},
     1,
     1,
     CategoriesCommand},
    {"completion",
     "completion FILE",
     "print the priority-weighted completion report",
     "Prints the program's completion report: the share of priority points that belongs to "
     "completed tasks.",
     {},
     1,
     1,
     CompletionCommand},
    {"export", "export FILE --format csv|json|todotxt|markdown|html|ics [-c CATEGORY]",
     "print the tasks as CSV, JSON, todo.txt, Markdown, HTML or iCalendar",
     "Prints the tasks in another format; the file is not changed. A CATEGORY the list does not have is "
     "refused.\n"
     "csv: RFC 4180 with a header line and the six columns of `ruru rows`, CR LF line ends; fields "
     "holding a comma or a double quote are quoted. Bytes are kept as they are.\n"
     "json: one object with the project \"name\", its \"categories\" and one object per task (text, "
     "category, priority, notes, completed, externalFile, index). A text that is not valid UTF-8 is "
     "written with U+FFFD in place of each bad byte, and its exact bytes are given in base64 under "
     "the same key with \"Base64\" appended, such as \"textBase64\".\n"
     "todotxt: one line per task: \"x \" when completed, priorities 5 to 1 as (A) to (E) (on a "
     "completed task as pri:A to pri:E), the text, the category as +CATEGORY, the note as note:NOTE "
     "and the attached file as file:PATH. In the category and the values %, space and control "
     "bytes are written as %XX.\n"
     "markdown: the project name as a heading, a heading per category in list order over its tasks "
     "as \"- [ ] TEXT (priority P)\" or \"- [x] ...\", the note and a link to the attached file on "
     "indented lines below; tasks of a category the list does not have follow under a heading per "
     "such category (\"(no category)\" for none). Markup characters get a backslash and line breaks "
     "stay inside the task.\n"
     "html: one self-contained page with the project name and a table of the six columns of `ruru "
     "rows`; & < > \" ' are written as character references.\n"
     "In markdown and html a byte that is not UTF-8, and in html a control character other than TAB, "
     "LF and CR, is written as U+FFFD; attached files are linked as file: URLs (relative paths as "
     "relative links) with their bytes percent-encoded.\n"
     "ics: an iCalendar file (RFC 5545) with one VTODO per task: the text as SUMMARY, the note as "
     "DESCRIPTION, the category as CATEGORIES, completed as STATUS:COMPLETED, the attached file as "
     "a file:// URI in ATTACH (a relative one taken in the current folder), priorities 5, 4, 3, 2, "
     "1 as PRIORITY 1, 3, 5, 7, 9 and any other priority text in X-VELORIN-RURU-PRIORITY. A text "
     "that is not valid UTF-8 or holds control bytes (in a category or priority text also a comma or "
     "semicolon) is written with U+FFFD in their place, and its "
     "exact bytes go in base64 into X-VELORIN-RURU-SUMMARY-BASE64 (or -DESCRIPTION-, -CATEGORIES-, "
     "-PRIORITY-), as do those of a text beginning or ending with a blank. Each UID is made from the list's "
     "path and the task's place in it, so an "
     "unchanged list exports the same UIDs again.",
     kExportOptions, 1, 1, ExportCommand},
    {"new", "new FILE [--name NAME]", "create an empty list",
     "Creates FILE as an empty list with the project name NAME, byte for byte what the program's New "
     "and Save write. An existing FILE is refused and left as it is.",
     kNewOptions, 1, 1, NewCommand},
    {"sort", "sort FILE tasks|categories asc|desc", "sort as the program's menu commands do and save",
     "Sorts the tasks by text or the categories by name, ascending or descending, in exactly the "
     "order the program's sort commands give, and saves the file.",
     kForceOptions, 3, 3, SortCommand},
    {"add", "add FILE TEXT [-c CATEGORY] [-p 1..5] [-n NOTE] [-f ATTACHED_FILE] [--done] [--new-category]",
     "append a task, numbered as the Add Task dialog numbers it",
     "Appends a task to the end of the list, numbered from the file's task counter as the Add Task "
     "dialog numbers it, and prints its row number (the row of `ruru rows FILE`). A TEXT that begins "
     "with a dash follows \"--\".",
     kAddOptions, 2, 2, AddCommand},
    {"done", "done FILE ROW... [-c CATEGORY]", "mark tasks completed",
     "Marks the tasks of the given rows completed. ROW is the 1-based row of `ruru rows` (its number "
     "with --numbers).",
     kRowNumberOptions, 2, kAnyNumber, DoneCommand},
    {"undone", "undone FILE ROW... [-c CATEGORY]", "mark tasks not completed",
     "Marks the tasks of the given rows not completed. ROW is the 1-based row of `ruru rows`.",
     kRowNumberOptions, 2, kAnyNumber, UndoneCommand},
    {"edit", "edit FILE ROW [-t TEXT] [-c CATEGORY] [-p 1..5] [-n NOTE] [-f ATTACHED_FILE]",
     "change a task's fields", "Changes the given fields of the task of one row; the others stay.",
     kEditOptions, 2, 2, EditCommand},
    {"delete", "delete FILE ROW... [-c CATEGORY]", "delete tasks (never their attached files)",
     "Deletes the tasks of the given rows. Their attached files stay on the disk.", kRowNumberOptions, 2,
     kAnyNumber, DeleteCommand},
    {"category add", "category add FILE NAME", "add a category at the end of the list",
     "Adds a category at the end of the list. A name that exists already (exact bytes, case "
     "counts) is refused.",
     kForceOptions, 2, 2, CategoryAddCommand},
    {"category rename", "category rename FILE OLD NEW", "rename a category and move its tasks along",
     "Renames a category as the Edit Categories dialog does: the category moves to the end of the "
     "list under its new name, and its tasks take the new name.",
     kForceOptions, 3, 3, CategoryRenameCommand},
    {"category delete", "category delete FILE NAME", "delete a category; its tasks get the category \"-\"",
     "Deletes a category as the Edit Categories dialog does: every entry of that name goes, and its "
     "tasks get the category \"-\".",
     kForceOptions, 2, 2, CategoryDeleteCommand},
    {"import", "import FILE FOLDER [--recursive] [-c CATEGORY] [-p 1..5] [--done]",
     "turn every file of a folder into a task with the file attached",
     "Imports a folder as the Import Folder dialog does: every file becomes a task named after the "
     "file, with the file attached; a file that a task of the same text and category already lists "
     "is passed over, so importing again adds only new files. With --recursive every subfolder "
     "becomes a category named by its path below FOLDER (\"/\" for FOLDER's own files). Prints how "
     "many tasks and categories were added; names that hold a line break cannot be stored and are "
     "reported on standard error.",
     kImportOptions, 2, 2, ImportCommand},
    {"import-ics", "import-ics FILE CALENDAR", "append the tasks (VTODOs) of an iCalendar file",
     "Appends each VTODO of the iCalendar file CALENDAR as a task, numbered as `ruru add` numbers it, "
     "with its fields as `ruru export --format ics` writes them: PRIORITY is read by bands (1-2 as "
     "5, 3-4 as 4, 5 as 3, 6-7 as 2, 8-9 as 1, none or 0 as no priority), the first of its "
     "CATEGORIES is the category, added at the end of the categories when the list lacks it, an ATTACH that "
     "is no file of this machine is left out, and "
     "line breaks, which a list cannot hold, become spaces. Events and the other components are "
     "ignored and counted. Prints how many tasks were added and how many components ignored. A "
     "CALENDAR that is no valid iCalendar file adds nothing and exits 2.",
     kForceOptions, 2, 2, ImportIcsCommand},
    {"merge", "merge BASE MINE THEIRS [NAME] | merge FILE COPY",
     "merge two versions of a list into MINE (git's merge driver), or a conflict copy into FILE",
     "With three files: merges the changes from BASE to THEIRS into MINE and saves MINE, as git's "
     "merge driver for .vlr files (git config merge.ruru.driver \"ruru merge %O %A %B %P\"); NAME, "
     "when given, is how the messages name MINE (git's %P: the file's path in the repository, where "
     "MINE is a temporary copy). Changes to "
     "different tasks are all kept; a task changed on both sides in different ways, or changed on one "
     "and deleted on the other, is kept in both versions, MINE's first, and counts as a conflict. "
     "Categories merge likewise, and a category that a kept task uses stays; the project name is the "
     "one a side changed (MINE's when both did).\n"
     "With two files: merges COPY, such as a Syncthing conflict copy "
     "(NAME.sync-conflict-DATE-TIME-DEVICE.vlr), into FILE without a base: the tasks of COPY that FILE "
     "lacks are added after their neighbours, nothing is deleted, and where the two hold different "
     "tasks at one place both are kept and count as a conflict. COPY is left in place; remove it once "
     "the result is right.\n"
     "Prints how many conflicts were kept, if any. Exit status: 0 without conflicts, 1 when both "
     "versions were kept somewhere, 2 when a file cannot be read or the result cannot be saved, or "
     "for a bad command line; every file is then unchanged.",
     kForceOptions, 2, 4, MergeCommand},
});

// Leaves the last column of an 80-column terminal free. Only text that goes through
// AppendWrapped() keeps to it; usage lines and option names are printed at their full length.
constexpr std::size_t kWidth = 79; // columns of the help text

// Appends `text` wrapped at kWidth, each line indented by `indent` columns; a '\n' in the text
// starts a new paragraph.
void AppendWrapped(std::string& out, std::string_view text, std::size_t indent)
{
    // Columns used so far on the current line, the indent included. Zero means that nothing has
    // been written on it, so the indent is still due. Widths are counted in bytes, which equals
    // columns only while the help texts stay ASCII.
    std::size_t column = 0;
    // Both steps belong together: without the reset the next word would be joined by a space
    // instead of starting with the indent.
    const auto newLine = [&] {
        out += '\n';
        column = 0;
    };
    // The loop has no step of its own. Each pass moves `at` past one line break, or past one word
    // and the single space behind it.
    for (std::size_t at = 0; at < text.size();) {
        // The break ends the line at once, however short it is. Two breaks in a row would give an
        // empty line without trailing blanks, because the indent is written only when a word
        // follows.
        if (text[at] == '\n') {
            newLine();
            ++at;
            continue;
        }
        // The last word has no blank or break after it, so the search answers npos; std::min turns
        // that into the text's length, which keeps `end` usable as an index limit below.
        const std::size_t end = std::min(text.find_first_of(" \n", at), text.size());
        const std::string_view word = text.substr(at, end - at);
        // The 1 is the space before the word. At column 70 a word of 8 bytes ends at 79 and stays,
        // while one of 9 would reach 80 and moves down. The first word of a line is never moved,
        // so a word wider than the whole line is written over-long instead of leaving an empty
        // line before it.
        if (column > indent && column + 1 + word.size() > kWidth)
            newLine();
        // Either the indent or one joining space goes before the word, never both. Writing the
        // indent this late keeps blanks off lines that end up empty.
        if (column == 0) {
            out.append(indent, ' ');
            column = indent;
        } else {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        // Skips one space, since the joining space is written again with the next word, or dropped
        // if the line wraps there. A line break is not skipped: the next pass has to see it to end
        // the line. A second space in a row counts as an empty word and so stays in the output.
        at = end < text.size() && text[end] == ' ' ? end + 1 : end;
    }
    // Ends the last line. A text that closes with its own line break has already reset the column
    // and gets no second one, and an empty text adds nothing.
    if (column > 0)
        out += '\n';
}

} // namespace

// Returns a view of the table without copying it, in the order in which the overview lists the
// commands. Some names hold two words, such as "category add", so comparing only the first word
// typed with a name does not find those rows.
std::span<const CommandSpec> Commands()
{
    return kCommands;
}

// Returns the complete text and prints nothing. Since the command list is generated from the
// table, a new row appears here without further work; the paragraphs around it are fixed text and
// need changing by hand when the common rules change.
std::string OverviewHelp()
{
    std::string out = "usage: ruru COMMAND FILE [OPERAND...] [OPTION...]\n\n";
    AppendWrapped(out,
                  "Reads and changes Velorin Ruru to-do files (.vlr) by the program's own rules. A changing "
                  "command holds a lock on FILE while it reads, changes and saves it, so commands run at "
                  "the same time never lose each other's change; the file is replaced all at once or not "
                  "at all.",
                  0);
    out += "\ncommands:\n";
    // The usage line is not wrapped, so each synopsis stays in one piece even beyond 79 columns.
    // The summary goes below it, indented by 6 so that it stands apart from the "  ruru " lines.
    for (const CommandSpec& command : kCommands) {
        out += "  ruru ";
        out += command.usage;
        out += '\n';
        AppendWrapped(out, command.summary, 6);
    }
    out += '\n';
    // The numbers told here are kExitOk, kExitFileError and kExitUsage from cli/commands.h, and
    // `merge` gives 1 and 2 a meaning of its own. Text and constants are not tied together in
    // code, so a change to one needs the other.
    AppendWrapped(out,
                  "\"ruru COMMAND --help\" describes a command; \"ruru --version\" prints the version. "
                  "A changing command refuses a FILE that was not a complete Velorin Ruru list unless given "
                  "--force. Exit status: 0 on success, 1 when a file cannot be read or written, 2 for a bad "
                  "command line or a category the list does not have (the file is then unchanged); "
                  "\"ruru merge\" answers 1 for kept conflicts and 2 for any failure. Once a file is "
                  "saved, the exit status says so even when the output cannot be written, which is told "
                  "on standard error.",
                  0);
    return out;
}

// Reads only the usage, description and options of the row. The operand limits are not printed, so
// the usage string has to show them itself, as "ROW..." does for a command without an upper limit.
std::string CommandHelp(const CommandSpec& command)
{
    std::string out = "usage: ruru ";
    out += command.usage;
    out += "\n\n";
    AppendWrapped(out, command.description, 0);
    // Commands such as `categories` and `completion` have no options and get no empty heading.
    if (!command.options.empty())
        out += "\noptions:\n";
    // Each option takes two parts: its names on one line, then its help wrapped below. The
    // category option of `rows` gives "  -c, --category CATEGORY", and --force gives "  --force".
    for (const OptionSpec& option : command.options) {
        std::string names = "  ";
        // The braces matter: they build a string of the two characters '-' and the short name.
        // With parentheses the same arguments would mean a count and a character, and '-' as a
        // count is 45, giving 45 copies of the letter.
        if (option.shortName != '\0')
            names += std::string{'-', option.shortName} + ", ";
        names += "--";
        names += option.longName;
        // A flag such as --done has no value name, and the test keeps a trailing space off its
        // line.
        if (!option.valueName.empty()) {
            names += ' ';
            names += option.valueName;
        }
        out += names;
        out += '\n';
        // Uses the same indent of 6 as the summaries in the overview, which sets the help apart
        // from the names at column 2.
        AppendWrapped(out, option.help, 6);
    }
    return out;
}

} // namespace ruru
