// `ruru merge` writes exactly what the program's merge and Save give, answers 0, 1 or 2 as git
// reads them, and leaves every file as it was when it refuses.
#include "model/document_merge.h"
#include "storage/todo_file.h"
#include "tests/cli/cli_fixture.h"
#include "tests/storage/read_only_folder.h"

#include <fstream>
#include <map>
#include <optional>

namespace {

namespace fs = std::filesystem;
using ruru::RuruDocument;
using ruru::Task;
using ruru::test::CliTest;
using ruru::test::OneLine;
using ruru::test::ReadBytes;

RuruDocument List(std::initializer_list<const char*> texts)
{
    RuruDocument doc;
    doc.header = ruru::kFileHeader;
    doc.projectName = "Garden";
    doc.categories.items = {{"Home"}, {"Work"}};
    for (const char* text : texts)
        doc.tasks.Append(Task{.text = text, .category = "Home", .priority = "2"});
    doc.taskCounter = static_cast<std::int32_t>(doc.tasks.Count());
    return doc;
}

struct MergeCommandTest : CliTest {
    std::string Write(const std::string& name, RuruDocument doc)
    {
        doc.path = (dir / name).string();
        EXPECT_TRUE(ruru::WriteDocument(doc, "/").ok);
        return doc.path;
    }
    // The bytes the program saves for `doc` at `name`.
    std::string Saved(RuruDocument doc) { return ReadBytes(Write("expected.vlr", std::move(doc))); }
    std::map<std::string, std::string> Contents(const std::vector<std::string>& files)
    {
        std::map<std::string, std::string> contents;
        for (const std::string& file : files)
            contents[file] = ReadBytes(file);
        return contents;
    }
};

TEST_F(MergeCommandTest, ThreeWayMergeIsSavedIntoMine)
{
    struct Case {
        const char* what;
        RuruDocument mine;
        RuruDocument theirs;
        int code;
        std::string out;
    };
    const RuruDocument base = List({"Paint door", "Water tomatoes", "Call Anna"});
    const Case cases[] = {
        {"changes to different tasks", List({"Paint door blue", "Water tomatoes", "Call Anna"}),
         List({"Paint door", "Water tomatoes", "Call Anna", "Buy bulbs"}), 0, ""},
        {"one task changed on both sides", List({"Paint door", "Water the tomatoes", "Call Anna"}),
         List({"Paint door", "Water tomatoes daily", "Call Anna"}), 1,
         "1 conflict: both versions kept in mine.vlr\n"},
    };
    for (const Case& c : cases) {
        const std::string basePath = Write("base.vlr", base);
        Write("mine.vlr", c.mine);
        const std::string theirsPath = Write("theirs.vlr", c.theirs);
        const auto untouched = Contents({basePath, theirsPath});
        RuruDocument expected = ruru::MergeDocuments(base, c.mine, c.theirs).doc;
        expected.path = (dir / "mine.vlr").string();

        const auto run = Ruru({"merge", "base.vlr", "mine.vlr", "theirs.vlr"});
        EXPECT_EQ(run.code, c.code) << c.what << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_EQ(ReadBytes((dir / "mine.vlr").string()), Saved(expected)) << c.what;
        EXPECT_EQ(Contents({basePath, theirsPath}), untouched) << c.what;
    }
}

TEST_F(MergeCommandTest, TasksBothSidesAddedAtOnePlaceAreSavedOnce)
{
    struct Case {
        std::optional<RuruDocument> base; // none: an empty file, as git hands a list both branches added
        RuruDocument mine;
        RuruDocument theirs;
        RuruDocument merged;
    };
    const Case cases[] = {
        {std::nullopt, List({"A", "B", "C", "D"}), List({"A", "B", "C", "D", "E"}),
         List({"A", "B", "C", "D", "E"})},
        {List({"A", "Z"}), List({"A", "X", "Z"}), List({"A", "X", "Y", "Z"}), List({"A", "X", "Y", "Z"})},
    };
    for (const Case& c : cases) {
        if (c.base)
            Write("base.vlr", *c.base);
        else
            std::ofstream(dir / "base.vlr", std::ios::trunc);
        Write("mine.vlr", c.mine);
        Write("theirs.vlr", c.theirs);
        const auto run = Ruru({"merge", "base.vlr", "mine.vlr", "theirs.vlr"});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(ReadBytes((dir / "mine.vlr").string()), Saved(c.merged));
    }
}

TEST_F(MergeCommandTest, AConflictCopyIsMergedIntoTheFileAndStays)
{
    Write("list.vlr", List({"Paint door", "Call Anna"}));
    const std::string copy = Write("list.sync-conflict-20261216-120000-ABCDEFG.vlr",
                                   List({"Paint door", "Buy bulbs", "Call Anna"}));
    const std::string copyBytes = ReadBytes(copy);

    const auto run = Ruru({"merge", "list.vlr", fs::path(copy).filename().string()});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(ReadBytes((dir / "list.vlr").string()), Saved(List({"Paint door", "Buy bulbs", "Call Anna"})));
    EXPECT_EQ(ReadBytes(copy), copyBytes);

    Write("other.vlr", List({"Paint the door", "Buy bulbs", "Call Anna"}));
    EXPECT_EQ(Ruru({"merge", "list.vlr", "other.vlr"}).code, 1);
    EXPECT_EQ(ReadBytes((dir / "list.vlr").string()),
              Saved(List({"Paint door", "Paint the door", "Buy bulbs", "Call Anna"})));
}

TEST_F(MergeCommandTest, RefusalsLeaveEveryFileUnchanged)
{
    const std::string base = Write("base.vlr", List({"a", "b"}));
    const std::string mine = Write("mine.vlr", List({"a", "b", "c"}));
    const std::string theirs = Write("theirs.vlr", List({"b"}));
    const auto before = Contents({base, mine, theirs});
    // A copy found in a synced folder may be a link to any file.
    fs::create_symlink(theirs, dir / "link.vlr");
    const std::vector<std::vector<std::string>> refused = {
        {"merge", "mine.vlr", "link.vlr"},
        {"merge", "base.vlr", "mine.vlr", "missing.vlr"},
        {"merge", "missing.vlr", "mine.vlr", "theirs.vlr"},
        {"merge", "base.vlr", "missing.vlr", "theirs.vlr"},
        {"merge", "mine.vlr", "."},
        {"merge", "mine.vlr"},
        {"merge", "base.vlr", "mine.vlr", "theirs.vlr", "list.vlr", "more.vlr"},
        {"merge", "base.vlr", "mine.vlr", "theirs.vlr", "--fast"},
    };
    for (const auto& args : refused) {
        const auto run = Ruru(args);
        EXPECT_EQ(run.code, 2) << args.back();
        EXPECT_TRUE(OneLine(run.err)) << args.back() << ": " << run.err;
        EXPECT_EQ(Contents({base, mine, theirs}), before) << args.back();
    }

    // A save that fails: the folder cannot take the new file.
    fs::create_directory(dir / "locked");
    const std::string lockedMine = Write("locked/mine.vlr", List({"a", "b", "c"}));
    const std::string lockedBytes = ReadBytes(lockedMine);
    const ruru::test::ReadOnlyFolder readOnly(dir / "locked");
    if (!readOnly.ok)
        GTEST_SKIP() << readOnly.why;
    const auto run = Ruru({"merge", base, lockedMine, theirs});
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(OneLine(run.err)) << run.err;
    EXPECT_EQ(ReadBytes(lockedMine), lockedBytes);
    EXPECT_EQ(Contents({base, mine, theirs}), before);
}

} // namespace
