// A file that is not a complete list is read as any file is, but no changing command replaces
// it unless told to with --force: the text it holds would be lost.
#include "tests/cli/cli_fixture.h"

#include <fstream>

namespace {

namespace fs = std::filesystem;
using ruru::test::CliTest;
using ruru::test::OneLine;
using ruru::test::ReadBytes;
using ruru::test::RunResult;

const std::string kList = "ruru v0.1\r\nGarden\r\n1\r\nHome\r\n2\r\n"
                          "Paint door\r\nHome\r\n\r\n2\r\n0\r\n\r\n1\r\n"
                          "Call Anna\r\nHome\r\n\r\n2\r\n1\r\n\r\n2\r\n";

struct NonListTest : CliTest {
    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
};

TEST_F(NonListTest, ChangingCommandsRefuseItUnlessForced)
{
    struct Case {
        std::vector<std::string> args; // the file comes first, as notes.txt
        int refusedCode;
    };
    fs::create_directory(dir / "scans");
    std::ofstream(dir / "scans" / "a.png") << "x";
    std::ofstream(dir / "cal.ics")
        << "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:x\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    const std::vector<Case> cases{
        {{"add", "notes.txt", "Milk"}, 1},
        {{"done", "notes.txt", "1"}, 1},
        {{"undone", "notes.txt", "1"}, 1},
        {{"edit", "notes.txt", "1", "-t", "Paint door blue"}, 1},
        {{"delete", "notes.txt", "1"}, 1},
        {{"sort", "notes.txt", "tasks", "asc"}, 1},
        {{"category", "add", "notes.txt", "Work"}, 1},
        {{"category", "rename", "notes.txt", "Home", "House"}, 1},
        {{"category", "delete", "notes.txt", "Home"}, 1},
        {{"import", "notes.txt", "scans"}, 1},
        {{"import-ics", "notes.txt", "cal.ics"}, 1},
        // merge answers git: 2 is its "failed, every file unchanged"
        {{"merge", "notes.txt", "list.vlr"}, 2},
    };
    const std::string withText = kList + "call the plumber\r\n";
    const std::vector<std::pair<const char*, std::string>> files{
        {"plain text", "Shopping\nMilk\nBread\n"},
        {"a list with a line after its last task", withText},
        {"a list with fewer tasks than it counts",
         "ruru v0.1\r\nGarden\r\n1\r\nHome\r\n3\r\n" + kList.substr(kList.find("Paint door"))},
    };
    Write("list.vlr", kList);
    const std::string question = "ruru: notes.txt was not a Velorin Ruru list when it was opened. Saving "
                                 "replaces everything it holds. Replace it? Give --force to replace it.\n";
    for (const auto& [what, bytes] : files) {
        for (const Case& c : cases) {
            const std::string file = Write("notes.txt", bytes);
            const std::string shown = what + std::string(": ") + c.args[0] + " " + c.args[1];
            const RunResult refused = Ruru(c.args);
            EXPECT_EQ(refused.code, c.refusedCode) << shown;
            EXPECT_EQ(refused.err, question) << shown;
            EXPECT_EQ(refused.out, "") << shown;
            ASSERT_EQ(ReadBytes(file), bytes) << shown;
        }
    }
    for (const Case& c : cases) {
        const std::string file = Write("notes.txt", withText);
        std::vector<std::string> forced = c.args;
        forced.push_back("--force");
        const RunResult run = Ruru(forced);
        EXPECT_EQ(run.code, 0) << c.args[0] << ": " << run.err;
        EXPECT_EQ(ReadBytes(file).find("plumber"), std::string::npos) << c.args[0];
        // Now a list: no more --force needed.
        EXPECT_EQ(Ruru({"category", "add", "notes.txt", "Later"}).code, 0) << c.args[0];
    }
}

TEST_F(NonListTest, ReadingCommandsAndCompleteListsNeedNoForce)
{
    Write("notes.txt", "Shopping\nMilk\nBread\n");
    for (const std::vector<std::string>& args : {std::vector<std::string>{"rows", "notes.txt"},
                                                 {"categories", "notes.txt"},
                                                 {"completion", "notes.txt"},
                                                 {"export", "notes.txt", "--format", "csv"}}) {
        const RunResult run = Ruru(args);
        EXPECT_EQ(run.code, 0) << args[0] << ": " << run.err;
        EXPECT_EQ(run.err, "") << args[0];
    }
    // An empty file, and lists with LF or CR LF ends, with or without a last line end.
    for (const std::string& bytes : {std::string(), kList, kList.substr(0, kList.size() - 2),
                                     std::string("ruru v0.1\nGarden\n0\n0\n")}) {
        Write("list.vlr", bytes);
        const RunResult run = Ruru({"category", "add", "list.vlr", "Work"});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_NE(Ruru({"categories", "list.vlr"}).out.find("Work\n"), std::string::npos);
    }
}

// MINE of git's merge driver is checked too; BASE and THEIRS are only read.
TEST_F(NonListTest, AThreeWayMergeRefusesMineAndNamesItAsGiven)
{
    const std::string mine = Write("mine.tmp", kList + "junk");
    Write("base.vlr", kList);
    Write("theirs.vlr", kList + "junk");
    const RunResult run = Ruru({"merge", "base.vlr", "mine.tmp", "theirs.vlr", "todo/list.vlr"});
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(OneLine(run.err)) << run.err;
    EXPECT_EQ(run.err.rfind("ruru: todo/list.vlr was not a Velorin Ruru list", 0), 0U) << run.err;
    EXPECT_EQ(ReadBytes(mine), kList + "junk");
    EXPECT_EQ(Ruru({"merge", "theirs.vlr", "base.vlr", "mine.tmp"}).code, 0)
        << "BASE and THEIRS are only read";
}

} // namespace
