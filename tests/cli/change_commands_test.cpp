// Every changing command against the program's own operation on the same document: the file
// `ruru` leaves must be byte for byte the file the program's Save would write. Then the
// refusals: each bad command line ends with its exit status and the file untouched.
#include "model/document_edits.h"
#include "storage/todo_file.h"
#include "tests/cli/cli_fixture.h"

#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using ruru::RuruDocument;
using ruru::Task;
using ruru::test::CliTest;
using ruru::test::OneLine;
using ruru::test::ReadBytes;
using ruru::test::RunResult;

using Operation = std::function<void(RuruDocument&, const std::string& folder)>;

// One command line and the operation it must equal. The comparison is exact in both directions:
// `out` must match standard output to the byte, so an empty string demands that nothing is
// printed.
struct ChangeCase {
    const char* name;
    const char* fixture;
    std::vector<std::string> args; // "FILE" stands for the fixture's copy
    Operation operation;           // what the program's command does to the loaded document
    std::string out;               // what ruru prints
};

// What the program writes after loading `fixture` and running `operation`.
std::string ProgramResult(const fs::path& dir, const std::string& fixture, const Operation& operation)
{
    // Loads the untouched fixture, not the copy that `ruru` has already changed by the time this
    // runs. The checks are EXPECT because gtest's ASSERT macros need a function that returns void.
    RuruDocument doc;
    EXPECT_EQ(ruru::LoadDocument(doc, ruru::test::FixturePath(fixture), "/", false, ruru::MissingFile::Fail),
              ruru::LoadStatus::Loaded);
    // The trailing slash lets an operation append a relative name directly: folder +
    // "notes/a.pdf".
    operation(doc, dir.string() + "/");
    // The path is switched between loading and saving, so the save goes to expected.vlr in the
    // test's folder and cannot overwrite the shared fixture.
    doc.path = (dir / "expected.vlr").string();
    EXPECT_TRUE(ruru::WriteDocument(doc, "/").ok);
    return ReadBytes(doc.path);
}

// Works on its own copy of the arguments, so the case table keeps its placeholder. Only an
// argument equal to "FILE" as a whole is replaced; names such as "missing.vlr" pass through
// unchanged.
std::vector<std::string> WithFile(std::vector<std::string> args, const std::string& file)
{
    for (std::string& arg : args) {
        if (arg == "FILE")
            arg = file;
    }
    return args;
}

// The defaults are what a plain `add` must store when -c and -p are absent: no category and
// priority 1. Fields not named here keep the initial values that Task gives them.
Task NewTask(std::string text, std::string category = "", std::string priority = "1")
{
    return Task{.text = std::move(text), .category = std::move(category), .priority = std::move(priority)};
}

// Changes a copy of the task and hands the whole copy to EditTask, so fields the case does not
// mention go in with their present values. `position` counts from 0 and must be below the number
// of tasks, as nothing checks it here.
void Edit(RuruDocument& doc, std::size_t position, const std::function<void(Task&)>& change)
{
    Task fields = doc.tasks[position];
    change(fields);
    ruru::EditTask(doc, position, fields);
}

// Command lines count rows from 1, operations count positions from 0: `done FILE 4` is position 3.
// With a category filter the row counts only within that category, so row 1 of "Caf\xe9" is also
// position 3. Garden.vlr holds four tasks, hence the "5" each `add` to it prints. The table is a
// local static: it is built on the first call and the returned reference stays valid.
const std::vector<ChangeCase>& ChangeCases()
{
    static const std::vector<ChangeCase> cases = {
        {"AddPlain",
         "garden.vlr",
         {"add", "FILE", "Buy milk"},
         [](RuruDocument& doc, const std::string&) { ruru::AddNumberedTask(doc, NewTask("Buy milk")); },
         "5\n"},
        {"AddEveryField",
         "garden.vlr",
         {"add", "FILE", "Mow", "-c", "Work", "-p", "5", "-n", "front, back", "-f", "/srv/lawn.png",
          "--done"},
         [](RuruDocument& doc, const std::string&) {
             // The attached file has an absolute path, so it is expected in the list exactly as
             // typed, and --done must store 1.
             Task task = NewTask("Mow", "Work", "5");
             task.notes = "front, back";
             task.externalFile = "/srv/lawn.png";
             task.completed = 1;
             ruru::AddNumberedTask(doc, task);
         },
         "5\n"},
        {"AddRelativeFileIsTakenInTheCurrentFolder",
         "garden.vlr",
         {"add", "FILE", "Read", "--file=notes/a.pdf"},
         [](RuruDocument& doc, const std::string& folder) {
             // Ruru() changes into the test's folder before it starts the tool, so the relative
             // name must be stored as an absolute path below that folder. Nothing creates
             // notes/a.pdf: the command has to accept a file that does not exist.
             Task task = NewTask("Read");
             task.externalFile = folder + "notes/a.pdf";
             ruru::AddNumberedTask(doc, task);
         },
         "5\n"},
        {"AddWithANewCategory",
         "garden.vlr",
         {"add", "FILE", "Oil", "-c", "Garage", "--new-category", "-p", "2"},
         [](RuruDocument& doc, const std::string&) {
             // One command makes two changes, the category and then the task that uses it, and a
             // single save must hold both.
             ruru::AppendNewCategory(doc, "Garage", ruru::CategoryAddMarks::IfAdded);
             ruru::AddNumberedTask(doc, NewTask("Oil", "Garage", "2"));
         },
         "5\n"},
        {"AddNewCategoryThatExistsIsUsed",
         "garden.vlr",
         {"add", "FILE", "Oil", "-c", "Home", "--new-category"},
         [](RuruDocument& doc, const std::string&) { ruru::AddNumberedTask(doc, NewTask("Oil", "Home")); },
         "5\n"},
        {"AddTextWithADashAfterDoubleDash",
         "garden.vlr",
         {"add", "FILE", "-c", "Home", "--", "-5 degrees"},
         [](RuruDocument& doc, const std::string&) {
             // After "--" a leading dash belongs to the text, so "-5 degrees" is not taken as an
             // option.
             ruru::AddNumberedTask(doc, NewTask("-5 degrees", "Home"));
         },
         "5\n"},
        // The counter, not the count, numbers the task; the file (no complete list: a line
        // follows its last task) is rewritten as the program saves it when forced: CR LF, the
        // default header and name, no trailing junk.
        {"AddToAHandEditedFile",
         "hand_edited.vlr",
         {"add", "FILE", "Fix \xe4 bike", "--force"},
         [](RuruDocument& doc, const std::string&) { ruru::AddNumberedTask(doc, NewTask("Fix \xe4 bike")); },
         "3\n"},
        {"DoneSeveral",
         "garden.vlr",
         {"done", "FILE", "1", "4", "1"},
         [](RuruDocument& doc, const std::string&) {
             // Row 1 is given twice on the command line. The repeat is accepted and has no further
             // effect, so two calls, for positions 0 and 3, describe the whole result.
             ruru::SetTaskCompleted(doc, 0, true);
             ruru::SetTaskCompleted(doc, 3, true);
         },
         ""},
        {"DoneAmongACategorysRows",
         "garden.vlr",
         {"done", "FILE", "-c", "Caf\xe9", "1"},
         [](RuruDocument& doc, const std::string&) { ruru::SetTaskCompleted(doc, 3, true); },
         ""},
        // 257 reads as 1 ("Yes"); undone writes 0.
        {"Undone",
         "garden.vlr",
         {"undone", "FILE", "3", "2"},
         [](RuruDocument& doc, const std::string&) {
             // Rows 3 and 2 are given out of order and stand for positions 2 and 1. Both count as
             // completed in the fixture, so each call makes a real change.
             ruru::SetTaskCompleted(doc, 2, false);
             ruru::SetTaskCompleted(doc, 1, false);
         },
         ""},
        {"EditSomeFields",
         "garden.vlr",
         {"edit", "FILE", "2", "-t", "zeta final", "-p", "3", "-n", ""},
         [](RuruDocument& doc, const std::string&) {
             // An empty value is a value, not a missing option: -n "" clears the notes "due
             // friday". Category, completion and attached file are not named and must survive.
             Edit(doc, 1, [](Task& task) {
                 task.text = "zeta final";
                 task.priority = "3";
                 task.notes.clear();
             });
         },
         ""},
        {"EditByACategorysRow",
         "garden.vlr",
         {"edit", "FILE", "2", "--filter", "Home", "-c", "Work", "-f", ""},
         [](RuruDocument& doc, const std::string&) {
             // For `edit`, -c is the new category, so the rows are chosen with --filter instead.
             // Row 2 of Home is "Alpha", the third task of the list, hence position 2. It has no
             // attached file, so -f "" leaves only the category to change.
             Edit(doc, 2, [](Task& task) { task.category = "Work"; });
         },
         ""},
        {"EditIntoANewCategory",
         "garden.vlr",
         {"edit", "FILE", "1", "-c", "Shed", "--new-category"},
         [](RuruDocument& doc, const std::string&) {
             ruru::AppendNewCategory(doc, "Shed", ruru::CategoryAddMarks::IfAdded);
             Edit(doc, 0, [](Task& task) { task.category = "Shed"; });
         },
         ""},
        {"DeleteSeveral",
         "garden.vlr",
         {"delete", "FILE", "4", "1"},
         [](RuruDocument& doc, const std::string&) {
             // Both numbers refer to the list as loaded: rows 4 and 1 are positions 3 and 0,
             // handed over together in one call.
             ruru::DeleteTasks(doc, {3, 0});
         },
         ""},
        {"DeleteAmongACategorysRows",
         "garden.vlr",
         {"delete", "FILE", "2", "-c", "Home"},
         [](RuruDocument& doc, const std::string&) { ruru::DeleteTasks(doc, {2}); },
         ""},
        {"DeleteKeepsAttachedFiles",
         "garden.vlr",
         {"delete", "FILE", "2"},
         [](RuruDocument& doc, const std::string&) { ruru::DeleteTasks(doc, {1}); },
         ""},
        {"CategoryAdd",
         "garden.vlr",
         {"category", "add", "FILE", "home"},
         [](RuruDocument& doc, const std::string&) {
             // Names are compared with case: "home" is new although the list has "Home", whereas
             // adding "Home" itself is among the refusals below.
             ruru::AppendNewCategory(doc, "home", ruru::CategoryAddMarks::IfAdded);
         },
         ""},
        {"CategoryRename",
         "garden.vlr",
         {"category", "rename", "FILE", "Home", "Haus"},
         [](RuruDocument& doc, const std::string&) { ruru::RenameCategory(doc, "Home", "Haus"); },
         ""},
        {"CategoryRenameOntoAnExistingName",
         "garden.vlr",
         {"category", "rename", "FILE", "Home", "Work"},
         [](RuruDocument& doc, const std::string&) { ruru::RenameCategory(doc, "Home", "Work"); },
         ""},
        {"CategoryDelete",
         "garden.vlr",
         {"category", "delete", "FILE", "Work"},
         [](RuruDocument& doc, const std::string&) { ruru::DeleteCategory(doc, "Work"); },
         ""},
        {"SortTasksDescending",
         "hand_edited.vlr",
         {"sort", "FILE", "tasks", "desc", "--force"},
         [](RuruDocument& doc, const std::string&) { ruru::SortTasks(doc, ruru::SortDirection::Descending); },
         ""},
    };
    return cases;
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ChangeCase.
// Without it a failure would show the case as raw bytes instead of its name.
void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

// CliTest brings the fresh folder and the command runner, WithParamInterface brings GetParam().
// Every case therefore starts in a folder of its own.
class ChangeCommand : public CliTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(ChangeCommand, LeavesTheFileTheProgramWouldSave)
{
    const ChangeCase& c = GetParam();
    // The copy gets a neutral name, and the command below refers to it relative to the test's
    // folder, where Ruru() starts the tool.
    const std::string file = Copy(c.fixture, "list.vlr");
    const RunResult run = Ruru(WithFile(c.args, "list.vlr"));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, c.out);
    // Computed after the command has run, so expected.vlr is not yet in the folder while `ruru`
    // works there.
    const std::string expected = ProgramResult(dir, c.fixture, c.operation);
    EXPECT_EQ(ReadBytes(file), expected);
    // Guards against an empty case: if neither the command nor the operation did anything, the
    // comparison above could still succeed.
    EXPECT_NE(ReadBytes(file), ReadBytes(ruru::test::FixturePath(c.fixture))) << "the case changes nothing";
}

// The case name becomes the last part of the test name. gtest requires such names to be unique and
// made of letters, digits and underscores, which a new entry in the table must respect.
INSTANTIATE_TEST_SUITE_P(Commands, ChangeCommand, testing::ValuesIn(ChangeCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CliTest, ARenameToTheSameNameLeavesTheFileAlone)
{
    // The hand-edited list is the sharper fixture here, because saving it would change its bytes
    // even with no change to its tasks or categories.
    const std::string file = Copy("hand_edited.vlr");
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const RunResult run = Ruru({"category", "rename", file, "Home", "Home", "--force"});
    EXPECT_EQ(run.code, 0) << run.err;
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    // A save that puts a new file in place of the old one shows up as another inode; one that
    // writes into the same file is caught by the byte comparison that follows.
    EXPECT_EQ(after.st_ino, before.st_ino) << "not even rewritten";
    EXPECT_EQ(ReadBytes(file), ReadBytes(ruru::test::FixturePath("hand_edited.vlr")));
}

// In the table below, 2 stands for a command line that is wrong in itself or does not fit the
// list, such as an unknown row or category; 1 stands for a file that cannot be opened as a list.
struct RefusalCase {
    std::vector<std::string> args; // "FILE" stands for the fixture's copy
    int code;
};

TEST_F(CliTest, RefusedCommandsLeaveTheFileByteIdentical)
{
    // Several entries sit just past a limit. Garden.vlr has four rows, so 5 is refused; Work has
    // one, so row 2 under -c Work is refused too. " 1", "+1" and "1x" are forms a lenient number
    // parser would accept, and the long run of digits overflows any built-in integer type.
    const std::vector<RefusalCase> cases = {
        {{"add", "FILE"}, 2},
        {{"add", "FILE", "t", "u"}, 2},
        {{"add", "FILE", "t", "-p", "0"}, 2},
        {{"add", "FILE", "t", "-p", "6"}, 2},
        {{"add", "FILE", "t", "-p", "12"}, 2},
        {{"add", "FILE", "t", "-p", ""}, 2},
        {{"add", "FILE", "t", "-p", "3 "}, 2},
        {{"add", "FILE", "t", "-c", "home"}, 2},
        {{"add", "FILE", "t", "--new-category"}, 2},
        {{"add", "FILE", "t", "-c"}, 2},
        {{"add", "FILE", "t", "--colour", "red"}, 2},
        {{"add", "FILE", "t", "--done=yes"}, 2},
        {{"done", "FILE"}, 2},
        {{"done", "FILE", "0"}, 2},
        {{"done", "FILE", "5"}, 2},
        {{"done", "FILE", "1x"}, 2},
        {{"done", "FILE", " 1"}, 2},
        {{"done", "FILE", "+1"}, 2},
        {{"done", "FILE", "-1"}, 2},
        {{"done", "FILE", "99999999999999999999999"}, 2},
        {{"done", "FILE", "1", "9"}, 2}, // the good row is not applied either
        {{"done", "FILE", "2", "-c", "Work"}, 2},
        {{"undone", "FILE", "1", "-c", "Nowhere"}, 2},
        {{"edit", "FILE", "1"}, 2},
        {{"edit", "FILE", "1", "2", "-t", "x"}, 2},
        {{"edit", "FILE", "9", "-t", "x"}, 2},
        {{"edit", "FILE", "1", "-c", "Nope"}, 2},
        {{"edit", "FILE", "1", "-p", "9"}, 2},
        {{"delete", "FILE", "5"}, 2},
        {{"delete", "FILE", "1", "0"}, 2},
        {{"category", "add", "FILE", "Home"}, 2},
        {{"category", "add", "FILE", ""}, 2},
        {{"category", "add", "FILE"}, 2},
        {{"category", "rename", "FILE", "home", "X"}, 2},
        {{"category", "rename", "FILE", "Home", ""}, 2},
        {{"category", "delete", "FILE", "Nope"}, 2},
        {{"category", "FILE"}, 2},
        {{"category", "move", "FILE", "Home"}, 2},
        {{"export", "FILE"}, 2},
        {{"export", "FILE", "--format", "xml"}, 2},
        {{"sort", "FILE", "tasks", "up"}, 2},
        {{"frobnicate", "FILE"}, 2},
        {{"add", "missing.vlr", "t"}, 1},
        {{"done", "missing.vlr", "1"}, 1},
        {{"category", "add", "missing.vlr", "X"}, 1},
        {{"add", ".", "t"}, 1},
        {{"add", "bad\"name.vlr", "t"}, 1},
    };
    const std::string file = Copy("garden.vlr");
    const std::string original = ReadBytes(file);
    for (const RefusalCase& c : cases) {
        const RunResult run = Ruru(WithFile(c.args, "garden.vlr"));
        // Brackets make empty arguments and stray blanks visible in a failure message, as in "[-p]
        // [3 ]".
        std::string shown;
        for (const std::string& arg : c.args)
            shown += "[" + arg + "] ";
        EXPECT_EQ(run.code, c.code) << shown << run.err;
        EXPECT_TRUE(OneLine(run.err)) << shown << run.err;
        EXPECT_EQ(run.out, "") << shown;
        // All cases share one copy of the list, so the loop stops at the first change: later cases
        // would otherwise run against a different list.
        ASSERT_EQ(ReadBytes(file), original) << shown;
    }
    EXPECT_FALSE(fs::exists(dir / "missing.vlr"));
    // Nothing left behind: no temporary file, no lock file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(CliTest, AFailedSaveOfAChangeKeepsTheFile)
{
    // A list larger than the file-size limit the shell sets: the save cannot complete.
    std::string big = "ruru v0.1\r\nBig\r\n0\r\n5000\r\n";
    // Each record takes seven lines and at least 23 bytes, so 5000 of them exceed 115,000 bytes,
    // far above a limit of 16 blocks of 512 or 1024 bytes.
    for (int i = 0; i < 5000; ++i)
        big += "task " + std::to_string(i) + "\r\n\r\n\r\n3\r\n0\r\n\r\n0\r\n";
    const fs::path file = dir / "big.vlr";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // any command reads the file.
    std::ofstream(file, std::ios::binary) << big;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"add", "big.vlr", "one more"},
                                                 {"done", "big.vlr", "17"},
                                                 {"category", "add", "big.vlr", "New"}}) {
        // Going over the limit normally kills a process with SIGXFSZ. The trap ignores that
        // signal, and both the ignored signal and the limit carry over through exec, so the tool
        // sees a failed write and can report it.
        const RunResult run = Ruru(args, "trap '' XFSZ; ulimit -f 16; ");
        EXPECT_EQ(run.code, 1) << args[0];
        EXPECT_TRUE(OneLine(run.err)) << run.err;
        EXPECT_EQ(run.out, "") << "the row number is printed only once the task is saved";
        EXPECT_EQ(ReadBytes(file), big);
    }
}

} // namespace
