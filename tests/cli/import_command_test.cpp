// `ruru import` against the program's own import (ImportFolder) on the same document and the
// same folder: the saved bytes must agree, and names the file cannot store must be reported.
#include "model/document_edits.h"
#include "storage/folder_import.h"
#include "storage/todo_file.h"
#include "tests/cli/cli_fixture.h"
#include "tests/storage/file_tree.h"

namespace {

namespace fs = std::filesystem;
using ruru::test::CliTest;
using ruru::test::FixturePath;
using ruru::test::OneLine;
using ruru::test::ReadBytes;
using ruru::test::RunResult;

struct ImportCase {
    const char* name;
    std::vector<std::string> options; // after "import FILE FOLDER"
    ruru::FolderImportChoices choices;
    std::vector<std::string> categoriesFirst; // what --new-category adds before the import
    std::string out;
};

void PrintTo(const ImportCase& c, std::ostream* os)
{
    *os << c.name;
}

class ImportCommand : public CliTest, public testing::WithParamInterface<ImportCase> {};

TEST_P(ImportCommand, LeavesTheFileTheProgramsImportWouldSave)
{
    const ImportCase& c = GetParam();
    ruru::test::MakeTree(dir / "tree", {"a.txt", "b.txt", "Sub/c.txt", "Sub/Deep/d.txt", "Empty/"});
    const std::string file = Copy("garden.vlr", "list.vlr");
    std::vector<std::string> args{"import", "list.vlr", "tree"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const RunResult run = Ruru(args);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, c.out);

    ruru::RuruDocument doc;
    ASSERT_EQ(ruru::LoadDocument(doc, FixturePath("garden.vlr"), "/", false, ruru::MissingFile::Fail),
              ruru::LoadStatus::Loaded);
    for (const std::string& name : c.categoriesFirst)
        ruru::AppendNewCategory(doc, name, ruru::CategoryAddMarks::IfAdded);
    ruru::ImportFolder(doc, (dir / "tree").string(), c.choices);
    doc.path = (dir / "expected.vlr").string();
    ASSERT_TRUE(ruru::WriteDocument(doc, "/").ok);
    EXPECT_EQ(ReadBytes(file), ReadBytes(doc.path));

    // Importing again finds every file listed and adds nothing.
    const RunResult again = Ruru(args);
    EXPECT_EQ(again.code, 0);
    EXPECT_NE(again.out.find("0 tasks added"), std::string::npos) << again.out;
    EXPECT_EQ(ReadBytes(file), ReadBytes(doc.path));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImportCommand,
    testing::Values(ImportCase{"Recursive",
                               {"--recursive", "-p", "4"},
                               {.includeSubfolders = true, .priority = "4"},
                               {},
                               "4 tasks added, 4 categories added, 0 files already listed\n"},
                    ImportCase{"FlatIntoACategoryCompleted",
                               {"-c", "Work", "--done"},
                               {.includeSubfolders = false, .markCompleted = true, .category = "Work"},
                               {},
                               "2 tasks added, 0 categories added, 0 files already listed\n"},
                    ImportCase{"FlatIntoANewCategory",
                               {"-c", "Inbox", "--new-category"},
                               {.includeSubfolders = false, .category = "Inbox"},
                               {"Inbox"},
                               "2 tasks added, 0 categories added, 0 files already listed\n"},
                    ImportCase{"FlatWithoutCategory",
                               {},
                               {.includeSubfolders = false},
                               {},
                               "2 tasks added, 0 categories added, 0 files already listed\n"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CliTest, ImportReportsNamesItCannotStoreOnOneLine)
{
    ruru::test::MakeTree(dir / "tree", {"good.txt", "two\nlines.txt", "Bad\rFolder/inside.txt"});
    const std::string file = Copy("garden.vlr");
    const RunResult run = Ruru({"import", file, "tree", "--recursive"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err,
              "ruru import: 2 files and 1 folder could not be imported: a name in their paths holds a "
              "line break, which a to-do file cannot store.\n");
    EXPECT_EQ(run.out, "1 task added, 1 category added, 0 files already listed\n");
    EXPECT_NE(ReadBytes(file).find("good.txt\r\n/\r\n"), std::string::npos);
}

TEST_F(CliTest, ImportRefusalsLeaveTheFileAlone)
{
    const std::string file = Copy("garden.vlr");
    const std::string original = ReadBytes(file);
    const std::vector<std::pair<std::vector<std::string>, int>> cases = {
        {{"import", file}, 2},
        {{"import", file, ".", "extra"}, 2},
        {{"import", file, ".", "--recursive", "-c", "Home"}, 2},
        {{"import", file, ".", "-c", "Nope"}, 2},
        {{"import", file, ".", "-p", "6"}, 2},
        {{"import", file, "no such folder"}, 1},
        {{"import", file, "garden.vlr"}, 1},
        {{"import", "missing.vlr", "."}, 1},
    };
    for (const auto& [args, code] : cases) {
        const RunResult run = Ruru(args);
        EXPECT_EQ(run.code, code) << args.back();
        EXPECT_TRUE(OneLine(run.err)) << run.err;
        EXPECT_EQ(run.out, "");
        ASSERT_EQ(ReadBytes(file), original) << args.back();
    }
    EXPECT_FALSE(fs::exists(dir / "missing.vlr"));
}

} // namespace
