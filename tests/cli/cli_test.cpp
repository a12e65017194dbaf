// Runs the built `ruru` binary on fixture files and checks its output, messages and exit codes.
#include "storage/todo_file.h"
#include "tests/cli/cli_fixture.h"
#include "tests/storage/pipe_guard.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using ruru::test::CliTest;
using ruru::test::ReadBytes;
using ruru::test::RunResult;

// The shared fixture itself, for commands that only read or must be refused; a test that changes a
// list takes a Copy(). The path must be absolute, because Ruru() changes into the test's folder
// first.
const std::string kFixture = std::string(RURU_CLI_FIXTURES) + "/garden.vlr";

TEST_F(CliTest, RowsShowTheSixColumnsUnderTheCategoryFilter)
{
    RunResult run = Ruru({"rows", kFixture});
    EXPECT_EQ(run.code, 0) << run.err;
    // The columns are text, category, priority, notes, completed and file, with tabs between them;
    // an empty column leaves two tabs side by side. Bytes that are not UTF-8 come out unchanged.
    // The last task shows "No" although its completed value is not zero, which the completion
    // report treats differently.
    EXPECT_EQ(run.out, "Paint door\tHome\t2\t\tNo\t\n"
                       "zeta report\tWork\t5\tdue friday\tYes\t/tmp/report.pdf\n"
                       "Alpha\tHome\t1\t\tYes\t\n"
                       "menu \xff\tCaf\xe9\t-\tnon-UTF-8 \xfe\tNo\t\n");
    EXPECT_EQ(run.err, "");

    // "All" as the filter equals no filter, and a filtered listing keeps the order of the list.
    EXPECT_EQ(Ruru({"rows", kFixture, "All"}).out, run.out);
    EXPECT_EQ(Ruru({"rows", kFixture, "Home"}).out, "Paint door\tHome\t2\t\tNo\t\nAlpha\tHome\t1\t\tYes\t\n");
    EXPECT_EQ(Ruru({"rows", kFixture, "Caf\xe9"}).out, "menu \xff\tCaf\xe9\t-\tnon-UTF-8 \xfe\tNo\t\n");
}

// -c names a category the list has ("All": every task, where the rows are read or numbered);
// any other name is refused before anything is printed or changed.
TEST_F(CliTest, AnUnknownCategoryIsRefusedByEveryCommand)
{
    const std::string file = Copy("garden.vlr");
    const std::string original = ReadBytes(file);
    // Both category options of `edit` are covered, the --filter that picks rows and the -c that
    // assigns, as well as the positional filter of `rows`. "home" is refused because names are
    // compared with case.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"rows", file, "home"},
             {"rows", file, "-c", "Garage"},
             {"rows", file, "-c", "Garage", "--numbers"},
             {"export", file, "--format", "csv", "-c", "Garage"},
             {"export", file, "--format", "json", "-c", "Garage"},
             {"done", file, "1", "-c", "Garage"},
             {"undone", file, "1", "-c", "Garage"},
             {"delete", file, "1", "-c", "Garage"},
             {"edit", file, "1", "-t", "x", "--filter", "Garage"},
             {"edit", file, "1", "-c", "Garage"},
             {"add", file, "x", "-c", "Garage"},
             {"import", file, ".", "-c", "Garage"},
         }) {
        const RunResult run = Ruru(args);
        EXPECT_EQ(run.code, 2) << args[0] << " " << args.back();
        EXPECT_EQ(run.out, "") << args[0];
        EXPECT_NE(run.err.find("no category \""), std::string::npos) << args[0] << ": " << run.err;
        EXPECT_EQ(ReadBytes(file), original) << args[0];
    }
    // These come after the refusals because `done` changes the file. Row 4 exists only when the
    // whole list is numbered, so its success shows that "All" does not narrow the rows.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"rows", file, "-c", "All"},
             {"export", file, "--format", "csv", "-c", "All"},
             {"done", file, "4", "-c", "All"},
         })
        EXPECT_EQ(Ruru(args).code, 0) << args[0];
}

// --numbers gives each row the number the row commands take under the same filter.
TEST_F(CliTest, NumberedRowsAreTheRowsDoneTakes)
{
    const std::string file = Copy("garden.vlr");
    RunResult run = Ruru({"rows", file, "-c", "Home", "--numbers"});
    ASSERT_EQ(run.code, 0) << run.err;
    // "Alpha" is the third task of the list but gets number 2 here, since only the rows that pass
    // the filter are counted.
    EXPECT_EQ(run.out, "1\tPaint door\tHome\t2\t\tNo\t\n2\tAlpha\tHome\t1\t\tYes\t\n");
    // The number just printed is used with the same filter. Without the filter, row 2 would be
    // "zeta report" and the check on "Alpha" below would fail.
    ASSERT_EQ(Ruru({"undone", file, "2", "-c", "Home"}).code, 0);
    EXPECT_NE(Ruru({"rows", file}).out.find("Alpha\tHome\t1\t\tNo\t\n"), std::string::npos);
    run = Ruru({"rows", file, "--numbers"});
    // rfind with position 0 can match only at the very start, so this tests the prefix of the
    // first row. The leading newline in the next check ties the 4 to the start of a row in the
    // same way.
    EXPECT_EQ(run.out.rfind("1\tPaint door\t", 0), 0U) << run.out;
    EXPECT_NE(run.out.find("\n4\tmenu \xff\t"), std::string::npos) << run.out;
}

TEST_F(CliTest, NewCreatesTheEmptyListTheProgramSaves)
{
    struct Case {
        std::vector<std::string> args;
        std::string projectName; // as the program's New and Save would store it
    };
    for (const Case& c :
         {Case{{"new", "a.vlr"}, ""}, Case{{"new", "b.vlr", "--name", "Garden \xe4"}, "Garden \xe4"}}) {
        const RunResult run = Ruru(c.args);
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out + run.err, "");
        // The expected file comes from a default document in which only the project name and the
        // path are set, so a new list may contain nothing else.
        ruru::RuruDocument doc;
        doc.projectName = c.projectName;
        doc.path = (dir / "expected.vlr").string();
        ASSERT_TRUE(ruru::WriteDocument(doc, "/").ok);
        EXPECT_EQ(ReadBytes(dir / c.args[1]), ReadBytes(dir / "expected.vlr")) << c.args[1];
        // Has to follow the byte comparison, because it changes the file. It also puts a task into
        // a.vlr, so the refused `new` below has something it could lose.
        EXPECT_EQ(Ruru({"add", c.args[1], "First"}).code, 0) << "a list to change";
    }
    const std::string before = ReadBytes(dir / "a.vlr");
    RunResult run = Ruru({"new", "a.vlr", "--name", "Other"});
    // An existing file is a failure of the operation and gives 1; a project name with a line break
    // is a bad argument and gives 2, since the file format is made of lines.
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(ruru::test::OneLine(run.err)) << run.err;
    EXPECT_NE(run.err.find("exists"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(dir / "a.vlr"), before);

    run = Ruru({"new", "c.vlr", "--name", "two\nlines"});
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(ruru::test::OneLine(run.err)) << run.err;
    // The missing parent folder is not created on the way, as the last check confirms.
    EXPECT_EQ(Ruru({"new", "missing/d.vlr"}).code, 1);
    EXPECT_FALSE(fs::exists(dir / "c.vlr"));
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(CliTest, VersionIsTheBuildsVersion)
{
    const RunResult run = Ruru({"--version"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, std::string("ruru ") + RURU_VERSION + "\n");
}

TEST_F(CliTest, CategoriesAndCompletion)
{
    RunResult run = Ruru({"categories", kFixture});
    EXPECT_EQ(run.code, 0);
    // Categories are listed in the order the file stores them, not alphabetically.
    EXPECT_EQ(run.out, "Home\nWork\nCaf\xe9\n");

    // The report counts every non-zero completed value, the -1 of the last task too.
    run = Ruru({"completion", kFixture});
    EXPECT_EQ(run.code, 0) << run.err;
    // The four priorities 2, 5, 1 and "-" add up to 10, so "-" weighs 2. All but the first task
    // count as completed: 5 + 1 + 2 = 8, and 8 of 10 gives 80.00 percent.
    EXPECT_EQ(run.out,
              "Project is 80.00 percent completed.\nYou have completed 8 priority points of total 10.\n");

    run = Ruru({"completion", std::string(RURU_CLI_FIXTURES) + "/empty_lf.vlr"});
    EXPECT_EQ(run.code, 0);
    // With no tasks the total is zero and there is no percentage to work out, so the report is a
    // sentence of its own and still exits with 0.
    EXPECT_EQ(run.out, "There are no tasks in the file!\n");
}

TEST_F(CliTest, SortSavesTheSortedList)
{
    const std::string file = Copy("garden.vlr");
    RunResult run = Ruru({"sort", "garden.vlr", "tasks", "asc"});
    ASSERT_EQ(run.code, 0) << run.err;
    // The order ignores case: "menu" comes before "Paint door", while plain byte order would put
    // the capital P first.
    EXPECT_EQ(Ruru({"rows", file}).out, "Alpha\tHome\t1\t\tYes\t\n"
                                        "menu \xff\tCaf\xe9\t-\tnon-UTF-8 \xfe\tNo\t\n"
                                        "Paint door\tHome\t2\t\tNo\t\n"
                                        "zeta report\tWork\t5\tdue friday\tYes\t/tmp/report.pdf\n");
    const std::string sorted = ReadBytes(file);
    // A record is seven lines: text, category, notes, priority, completed, file and a final
    // number. Searching for the whole run shows that the fields of a task moved together.
    EXPECT_NE(sorted.find("Alpha\r\nHome\r\n\r\n1\r\n1\r\n\r\n3\r\n"), std::string::npos);
    // A completed value of 255 reads as -1 and is written so.
    EXPECT_NE(sorted.find("menu \xff\r\nCaf\xe9\r\nnon-UTF-8 \xfe\r\n-\r\n-1\r\n\r\n0\r\n"),
              std::string::npos);

    ASSERT_EQ(Ruru({"sort", file, "categories", "desc"}).code, 0);
    EXPECT_EQ(Ruru({"categories", file}).out, "Work\nHome\nCaf\xe9\n");
}

TEST_F(CliTest, UnreadableFilesFailWithOneLineAndAreNeverCreated)
{
    // The last entry names a folder, which exists but cannot be read as a list.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"rows", "missing.vlr"},
                                                 {"categories", "missing.vlr"},
                                                 {"completion", "missing.vlr"},
                                                 {"sort", "missing.vlr", "tasks", "asc"},
                                                 {"rows", "."}}) {
        const RunResult run = Ruru(args);
        EXPECT_EQ(run.code, 1) << args[0];
        EXPECT_EQ(run.out, "");
        // Must come before the next check: for an empty message find() returns npos and size() - 1
        // wraps around to the same value, so the comparison alone would accept silence.
        ASSERT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
        EXPECT_NE(run.err.find(args[1]), std::string::npos) << run.err;
    }
    EXPECT_FALSE(fs::exists(dir / "missing.vlr"));
}

// A named pipe without a writer would hold a plain open() for good; every command refuses it.
TEST_F(CliTest, ANamedPipeIsRefusedWithoutWaiting)
{
    // The merge cases need a regular list beside the pipe.
    Copy("garden.vlr");
    const ruru::test::PipeGuard pipe((dir / "pipe.vlr").string());
    ASSERT_TRUE(pipe.Made());
    struct Case {
        std::vector<std::string> args;
        int code;
    };
    // The pipe takes each of the first three places of `merge` in turn. There the status is 2,
    // because 1 already means a merge that kept a conflict.
    const Case cases[] = {
        {{"rows", "pipe.vlr"}, 1},
        {{"categories", "pipe.vlr"}, 1},
        {{"completion", "pipe.vlr"}, 1},
        {{"export", "pipe.vlr", "--format", "csv"}, 1},
        {{"add", "pipe.vlr", "Milk"}, 1},
        {{"merge", "garden.vlr", "garden.vlr", "pipe.vlr"}, 2},
        {{"merge", "pipe.vlr", "garden.vlr"}, 2},
        {{"merge", "garden.vlr", "pipe.vlr"}, 2},
    };
    const std::string garden = ReadBytes(dir / "garden.vlr");
    for (const Case& c : cases) {
        const RunResult run = Ruru(c.args);
        EXPECT_EQ(run.code, c.code) << c.args[0];
        EXPECT_EQ(run.err, "ruru: cannot read pipe.vlr: a named pipe, not a regular file\n") << c.args[0];
        EXPECT_EQ(ReadBytes(dir / "garden.vlr"), garden) << c.args[0];
    }
    // A save that replaced the pipe with a regular file would be caught here.
    EXPECT_TRUE(fs::is_fifo(pipe.Path()));
    EXPECT_FALSE(pipe.Freed()) << "a command waited for a writer";
}

// A list of `count` tasks "task N" numbered downwards, with its file bytes.
std::string BigList(int count)
{
    // The count in the fourth line must equal the number of records the loop appends. Numbers run
    // from `count` down to 1, so the list starts in descending order.
    std::string big = "ruru v0.1\r\nBig\r\n0\r\n" + std::to_string(count) + "\r\n";
    for (int i = 0; i < count; ++i)
        big += "task " + std::to_string(count - i) + "\r\n\r\n\r\n3\r\n0\r\n\r\n0\r\n";
    return big;
}

// The shell limits the size of files the tool writes to 16 KB.
const std::string kSmallFileLimit = "trap '' XFSZ; ulimit -f 16; ";

TEST_F(CliTest, AFailedSaveReportsAndKeepsTheFile)
{
    // A list larger than the file-size limit the shell sets: the save cannot complete.
    const std::string big = BigList(5000);
    const fs::path file = dir / "big.vlr";
    std::ofstream(file, std::ios::binary) << big;

    // The list is stored in descending order, so sorting it ascending is a real change that has to
    // be saved.
    const RunResult run = Ruru({"sort", file.string(), "tasks", "asc"}, kSmallFileLimit);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(ReadBytes(file), big);
}

// Once the file is saved the exit status tells so, even when the output cannot be written;
// the message says what was saved and what failed.
TEST_F(CliTest, AnOutputThatFailsAfterTheSaveKeepsTheStatusOfTheSave)
{
    // Ruru() sends standard output to a file, so this runs the tool itself with /dev/full, where
    // every write fails for lack of space. The arguments go to the shell as they stand: the caller
    // does the quoting, and `out` stays empty.
    const auto toFullDevice = [this](const std::string& arguments) {
        const int status = std::system(("cd " + ruru::test::Quoted(dir.string()) + " && exec " +
                                        ruru::test::Quoted(RURU_CLI) + " " + arguments + " >/dev/full 2>err")
                                           .c_str());
        RunResult run;
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.err = ReadBytes(dir / "err");
        return run;
    };
    const std::string file = Copy("garden.vlr");
    RunResult run = toFullDevice("add garden.vlr 'Saved anyway'");
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "ruru: saved garden.vlr; could not print the result: No space left on device\n");
    EXPECT_NE(ReadBytes(file).find("Saved anyway"), std::string::npos);

    // A merge that kept a conflict: git must still learn that MINE holds both versions.
    const std::string base = ReadBytes(file);
    std::ofstream(dir / "base.vlr", std::ios::binary) << base;
    ASSERT_EQ(Ruru({"edit", "garden.vlr", "1", "-t", "Paint door blue"}).code, 0);
    fs::copy_file(file, dir / "mine.vlr");
    ASSERT_EQ(Ruru({"edit", "garden.vlr", "1", "-t", "Paint door green"}).code, 0);
    // The operands are base, mine, theirs and the name to use in messages. The result is written
    // to mine.vlr; list.vlr appears only in the message.
    run = toFullDevice("merge base.vlr mine.vlr garden.vlr list.vlr");
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "ruru: merged into list.vlr; could not print the result: No space left on device\n");
    const std::string merged = ReadBytes(dir / "mine.vlr");
    EXPECT_NE(merged.find("Paint door blue"), std::string::npos);
    EXPECT_NE(merged.find("Paint door green"), std::string::npos);

    // Nothing was changed: the failed output is the failure.
    EXPECT_EQ(toFullDevice("rows garden.vlr").code, 1);
}

TEST_F(CliTest, RowsOfALargeListComeOutWholeOrFailWithOneLine)
{
    // Several megabytes of rows: the output leaves in many pieces.
    constexpr int kCount = 200000;
    const fs::path file = dir / "big.vlr";
    std::ofstream(file, std::ios::binary) << BigList(kCount);
    std::string expected;
    // Mirrors BigList: each task has priority 3, is not completed, and has empty category, notes
    // and file columns. At up to 20 bytes a row this is close to 4 MB.
    for (int i = 0; i < kCount; ++i)
        expected += "task " + std::to_string(kCount - i) + "\t\t3\t\tNo\t\n";

    RunResult run = Ruru({"rows", file.string()});
    EXPECT_EQ(run.code, 0) << run.err;
    // Compared inside EXPECT_TRUE so that a failure prints two sizes; EXPECT_EQ would print both
    // texts, megabytes each.
    EXPECT_TRUE(run.out == expected) << run.out.size() << " bytes instead of " << expected.size();

    // Standard output goes to a regular file, so the size limit now hits the rows themselves. The
    // list is only read and may be larger than the limit.
    run = Ruru({"rows", file.string()}, kSmallFileLimit);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "ruru: cannot write the output\n");
}

TEST_F(CliTest, BadCommandLinesPrintUsage)
{
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate", kFixture},
        {"rows"},
        {"rows", kFixture, "Home", "extra"},
        {"categories"},
        {"completion", kFixture, "x"},
        {"sort", kFixture, "tasks"},
        {"sort", kFixture, "notes", "asc"},
        {"sort", kFixture, "tasks", "up"},
    };
    for (const auto& args : cases) {
        const RunResult run = Ruru(args);
        // The first case has no arguments at all, so args[0] must not be touched for it.
        EXPECT_EQ(run.code, 2) << (args.empty() ? "(none)" : args[0]);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find("usage"), std::string::npos);
    }
}

// The overview lists every command; README's table and the manual page must show each of
// them with an example, so a new command cannot go undocumented.
TEST_F(CliTest, EveryCommandIsInTheHelpTheReadmeAndTheManualPage)
{
    const RunResult help = Ruru({"--help"});
    ASSERT_EQ(help.code, 0);
    std::vector<std::string> names;
    std::istringstream lines(help.out);
    for (std::string line; std::getline(lines, line);) {
        const std::string prefix = "  ruru ";
        if (line.rfind(prefix, 0) != 0)
            continue;
        // The name is the words before the first operand (upper case) or option.
        std::string name;
        std::istringstream words(line.substr(prefix.size()));
        // For a line such as "  ruru category add FILE NAME" this collects "category add" and
        // stops at the capital F; an option stops it too, as a dash is not a lower-case letter.
        // The cast is needed because islower is undefined for negative char values.
        for (std::string word; words >> word && std::islower(static_cast<unsigned char>(word[0]));)
            name += (name.empty() ? "" : " ") + word;
        names.push_back(name);
    }
    // If the layout of the help changed and no line matched, the loop below would check nothing
    // and pass; the minimum prevents that.
    ASSERT_GE(names.size(), 13U);
    const std::string readme = ReadBytes(std::string(RURU_SOURCE_DIR) + "/README.md");
    const std::string manual = ReadBytes(std::string(RURU_SOURCE_DIR) + "/packaging/ruru.1");
    for (const std::string& name : names) {
        EXPECT_NE(readme.find("| `ruru " + name + " "), std::string::npos) << name;
        // Different first and last positions mean at least two mentions, the table row and an
        // example. With no mention at all both are npos, so the check fails then as well. The
        // space after the name keeps it from matching the start of a longer word.
        EXPECT_NE(readme.find("`ruru " + name + " "), readme.rfind("`ruru " + name + " "))
            << name << ": example";
        EXPECT_NE(manual.find(".BI \"" + name + " "), std::string::npos) << name;
        EXPECT_NE(manual.find("\nruru " + name + " "), std::string::npos) << name << ": example";
        std::vector<std::string> args;
        // A name of two words has to become two arguments, or the tool would look for one command
        // with a space in its name.
        std::istringstream words(name);
        for (std::string word; words >> word;)
            args.push_back(word);
        args.push_back("--help");
        const RunResult own = Ruru(args);
        EXPECT_EQ(own.code, 0) << name;
        EXPECT_EQ(own.out.rfind("usage: ruru " + name + " ", 0), 0U) << own.out;
    }
}

} // namespace
