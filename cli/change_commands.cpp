// The commands that change a list, each through the document operation the program's own
// command uses, so a file changed here is byte for byte what the program would have saved.
#include "cli/cli_files.h"
#include "cli/commands.h"
#include "model/document_edits.h"
#include "model/text_rules.h"
#include "storage/file_names.h"
#include "storage/folder_import.h"
#include "storage/line_reader.h"
#include "storage/todo_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace ruru {
namespace {

// The task fields a command line may set; unset ones stay as they are.
struct TaskChoices {
    std::optional<std::string> text;
    std::optional<std::string> category;
    std::optional<std::string> priority;
    std::optional<std::string> notes;
    std::optional<std::string> externalFile;
    bool newCategory = false; // add the category when it does not exist
};

// Reads -t -c -p -n -f and --new-category; false after printing the problem.
bool ReadChoices(const CliContext& context, std::string_view command, const Arguments& args,
                 TaskChoices& choices)
{
    choices.text = args.Value("text");
    choices.category = args.Value("category");
    choices.priority = args.Value("priority");
    choices.notes = args.Value("note");
    choices.newCategory = args.Has("new-category");
    if (const auto priority = choices.priority; priority && PriorityRank(*priority) < 0) {
        UsageError(command, "the priority is 1, 2, 3, 4 or 5, not \"" + *priority + "\"");
        return false;
    }
    if (choices.newCategory && !choices.category) {
        UsageError(command, "--new-category needs the category's name with -c");
        return false;
    }
    // The program's Browse gives a full path; a relative one here means the current folder.
    if (const auto file = args.Value("file"))
        choices.externalFile = file->empty() ? *file : ResolvePath(context.workingFolder, *file);
    return true;
}

// Makes sure the chosen category exists, adding it (as Add Category does) when asked to. The
// empty category is no category and always allowed.
int EnsureCategory(RuruDocument& doc, std::string_view command, const TaskChoices& choices)
{
    if (!choices.category || choices.category->empty() || HasCategory(doc, *choices.category))
        return kExitOk;
    if (!choices.newCategory)
        return UsageError(command, "no category \"" + *choices.category + "\" (add it with --new-category)");
    AppendNewCategory(doc, *choices.category, CategoryAddMarks::IfAdded);
    return kExitOk;
}

void Apply(const TaskChoices& choices, Task& task)
{
    const auto set = [](const std::optional<std::string>& value, std::string& field) {
        if (value)
            field = *value;
    };
    set(choices.text, task.text);
    set(choices.category, task.category);
    set(choices.priority, task.priority);
    set(choices.notes, task.notes);
    set(choices.externalFile, task.externalFile);
}

// Runs `change` on the tasks of the rows given after FILE, numbered under the filter of
// `filterOption`; a bad row refuses the whole command.
int ChangeRows(const CliContext& context, const Arguments& args, std::string_view command,
               std::string_view filterOption,
               const std::function<int(RuruDocument&, std::vector<std::size_t>&)>& change)
{
    const std::string filter = args.Value(filterOption).value_or(kAllCategories);
    return ChangeFile(context, args, [&](RuruDocument& doc, std::string&) {
        if (!KnownFilter(doc, command, filter))
            return kExitUsage;
        std::vector<std::size_t> positions;
        std::string problem;
        if (!TaskPositionsOfRows(doc, filter, std::span(args.operands).subspan(1), positions, problem))
            return UsageError(command, problem);
        return change(doc, positions);
    });
}

int MarkRows(const CliContext& context, const Arguments& args, std::string_view command, bool completed)
{
    return ChangeRows(context, args, command, "category",
                      [completed](RuruDocument& doc, const std::vector<std::size_t>& rows) {
                          for (const std::size_t position : rows)
                              SetTaskCompleted(doc, position, completed);
                          return kExitOk;
                      });
}

} // namespace

int NewCommand(const CliContext& context, const Arguments& args)
{
    const std::string& file = args.operands[0];
    RuruDocument doc;
    doc.projectName = args.Value("name").value_or("");
    if (HoldsLineEnd(doc.projectName))
        return UsageError("new", "the name holds a line break or NUL byte, which the file cannot store");
    doc.path = ResolvePath(context.workingFolder, file);
    // The name is claimed first, so a file that appears meanwhile is never replaced; an empty
    // file is a list too, until the safe save below replaces it.
    const int claimed = ::open(doc.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (claimed < 0) {
        const int error = errno;
        std::fprintf(stderr, "ruru new: %s: %s\n", file.c_str(),
                     error == EEXIST ? "the file exists already; nothing was written" : std::strerror(error));
        return kExitFileError;
    }
    ::close(claimed);
    const WriteResult written = WriteDocument(doc, context.workingFolder);
    if (!written.ok) {
        ::unlink(doc.path.c_str());
        std::fprintf(stderr, "ruru: %s\n", written.message.c_str());
        return kExitFileError;
    }
    return kExitOk;
}

int AddCommand(const CliContext& context, const Arguments& args)
{
    TaskChoices choices;
    if (!ReadChoices(context, "add", args, choices))
        return kExitUsage;
    choices.text = args.operands[1];
    // The Add Task dialog's defaults: the lowest priority, no category, not completed.
    Task task{.priority = std::string(kPriorities.front()),
              .completed = static_cast<std::int8_t>(args.Has("done") ? 1 : 0)};
    Apply(choices, task);
    return ChangeFile(context, args, [&](RuruDocument& doc, std::string& report) {
        if (const int code = EnsureCategory(doc, "add", choices); code != kExitOk)
            return code;
        AddNumberedTask(doc, std::move(task));
        report = std::to_string(doc.tasks.Cursor() + 1);
        return kExitOk;
    });
}

int DoneCommand(const CliContext& context, const Arguments& args)
{
    return MarkRows(context, args, "done", true);
}

int UndoneCommand(const CliContext& context, const Arguments& args)
{
    return MarkRows(context, args, "undone", false);
}

int EditCommand(const CliContext& context, const Arguments& args)
{
    TaskChoices choices;
    if (!ReadChoices(context, "edit", args, choices))
        return kExitUsage;
    if (!choices.text && !choices.category && !choices.priority && !choices.notes && !choices.externalFile)
        return UsageError("edit", "nothing to change: give -t, -c, -p, -n or -f");
    // -c names the new category here, so the rows are numbered under --filter.
    return ChangeRows(context, args, "edit", "filter",
                      [&](RuruDocument& doc, const std::vector<std::size_t>& rows) {
                          if (const int code = EnsureCategory(doc, "edit", choices); code != kExitOk)
                              return code;
                          Task fields = doc.tasks[rows[0]];
                          Apply(choices, fields);
                          EditTask(doc, rows[0], fields);
                          return kExitOk;
                      });
}

int DeleteCommand(const CliContext& context, const Arguments& args)
{
    return ChangeRows(context, args, "delete", "category",
                      [](RuruDocument& doc, std::vector<std::size_t>& rows) {
                          // Attached files stay on the disk: a script cannot answer the program's question.
                          DeleteTasks(doc, std::move(rows));
                          return kExitOk;
                      });
}

int CategoryAddCommand(const CliContext& context, const Arguments& args)
{
    const std::string& name = args.operands[1];
    return ChangeFile(context, args, [&](RuruDocument& doc, std::string&) {
        switch (AppendNewCategory(doc, name, CategoryAddMarks::IfAdded)) {
        case CategoryAdd::EmptyName:
            return UsageError("category add", "a category needs a name");
        case CategoryAdd::Duplicate:
            return UsageError("category add", "category \"" + name + "\" already exists");
        case CategoryAdd::Added:
            break;
        }
        return kExitOk;
    });
}

int CategoryRenameCommand(const CliContext& context, const Arguments& args)
{
    const std::string& oldName = args.operands[1];
    const std::string& newName = args.operands[2];
    if (newName.empty())
        return UsageError("category rename", "the new name is empty");
    return ChangeFile(context, args, [&](RuruDocument& doc, std::string&) {
        if (!HasCategory(doc, oldName))
            return UsageError("category rename", "no category \"" + oldName + "\"");
        // The dialog's rule: the unchanged name is no rename (and the file stays as it is).
        if (newName != oldName)
            RenameCategory(doc, oldName, newName);
        return kExitOk;
    });
}

int CategoryDeleteCommand(const CliContext& context, const Arguments& args)
{
    const std::string& name = args.operands[1];
    return ChangeFile(context, args, [&](RuruDocument& doc, std::string&) {
        if (!HasCategory(doc, name))
            return UsageError("category delete", "no category \"" + name + "\"");
        DeleteCategory(doc, name);
        return kExitOk;
    });
}

int ImportCommand(const CliContext& context, const Arguments& args)
{
    TaskChoices choices;
    if (!ReadChoices(context, "import", args, choices))
        return kExitUsage;
    const bool recursive = args.Has("recursive");
    if (recursive && choices.category)
        return UsageError("import", "-c does not go with --recursive, where the folders name the categories");
    const std::string folder = ResolvePath(context.workingFolder, args.operands[1]);
    // The program imports nothing from a folder it cannot read, silently; a script is told.
    std::error_code unreadable;
    std::filesystem::directory_iterator probe(folder, unreadable);
    if (unreadable) {
        std::fprintf(stderr, "ruru: cannot read folder %s: %s\n", args.operands[1].c_str(),
                     unreadable.message().c_str());
        return kExitFileError;
    }
    const FolderImportChoices importChoices{.includeSubfolders = recursive,
                                            .markCompleted = args.Has("done"),
                                            .category = choices.category.value_or(""),
                                            .priority =
                                                choices.priority.value_or(std::string(kPriorities.front()))};
    FolderImportReport imported;
    const int code = ChangeFile(context, args, [&](RuruDocument& doc, std::string& report) {
        if (const int refused = EnsureCategory(doc, "import", choices); refused != kExitOk)
            return refused;
        imported = ImportFolder(doc, folder, importChoices);
        report = Counted(imported.tasksAdded, "task", "tasks") + " added, " +
                 Counted(imported.categoriesAdded, "category", "categories") + " added, " +
                 Counted(imported.alreadyListed, "file", "files") + " already listed";
        return kExitOk;
    });
    if (code != kExitOk)
        return code;
    // The dialog's message, on one line.
    std::string text = UnimportedFilesText(imported.walk, imported.refused);
    for (auto lineBreak = text.find("\n\r"); lineBreak != std::string::npos; lineBreak = text.find("\n\r"))
        text.replace(lineBreak, 2, " ");
    if (!text.empty())
        std::fprintf(stderr, "ruru import: %s\n", text.c_str());
    return kExitOk;
}

} // namespace ruru
