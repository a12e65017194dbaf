// The folder walk on real trees: the order it reports in, and every entry it must pass over
// rather than loop on, fail on or hand to a to-do file that cannot hold it.
#include "storage/folder_walk.h"
#include "tests/storage/file_tree.h"
#include "tests/storage/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace ruru {
namespace {

namespace fs = std::filesystem;
using test::MakeTree;
using test::TempFolder;

// What the walk reported, one line per call: "F path", "D path/" or "S<why> path".
struct Record {
    std::vector<std::string> lines;
    FolderWalkCounts counts;
};

const char* SkipTag(WalkSkip why)
{
    switch (why) {
    case WalkSkip::LineBreakFile:
        return "Sfile";
    case WalkSkip::LineBreakFolder:
        return "Sfolder";
    case WalkSkip::LinkLoop:
        return "Sloop";
    case WalkSkip::UnreadableFolder:
        return "Sunreadable";
    }
    return "?";
}

Record Walk(const std::string& root, bool recursive)
{
    Record record;
    FolderWalkHandlers handlers;
    handlers.file = [&](const std::string& folder, std::string_view name) {
        record.lines.push_back("F " + folder + std::string(name));
    };
    handlers.folder = [&](const std::string& path) { record.lines.push_back("D " + path); };
    handlers.skipped = [&](WalkSkip why, const std::string& path) {
        record.lines.push_back(std::string(SkipTag(why)) + " " + path);
    };
    record.counts = WalkFolder(root, recursive, handlers);
    return record;
}

bool Has(const Record& record, const std::string& line)
{
    return std::find(record.lines.begin(), record.lines.end(), line) != record.lines.end();
}

TEST(FolderWalk, ReportsDepthFirstInTheFileSystemsOrder)
{
    TempFolder dir;
    // Names that recur in other folders, at the same depth and deeper, are each folder's own.
    MakeTree(dir.path, {"a.txt", ".hidden", "Sub/b.txt", "Sub/Deep/c.txt", "Sub/z.txt", "Empty/", "y.txt",
                        "Other/d.txt", "Sub/a.txt", "Sub/Deep/a.txt", "Other/a.txt", "Other/Sub/b.txt"});
    // The library's own recursive iterator reads with readdir too, depth first, each folder
    // before its entries: the order the walk must keep.
    std::vector<std::string> expected;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.path)) {
        const std::string path = entry.path().string();
        expected.push_back(entry.is_directory() ? "D " + path + "/" : "F " + path);
    }
    const Record record = Walk(dir.path.string(), true);
    EXPECT_EQ(record.lines, expected);
    EXPECT_EQ(record.counts.files, 11U);
    EXPECT_EQ(record.counts.folders, 5U);
    EXPECT_EQ(Walk(dir.Slash(), true).lines, expected) << "a trailing '/' changes nothing";
}

TEST(FolderWalk, WithoutRecursionPassesOverSubfoldersSilently)
{
    TempFolder dir;
    MakeTree(dir.path, {"a.txt", "Sub/b.txt", "Empty/"});
    fs::create_directory_symlink(dir.path / "Sub", dir.path / "link-to-sub");
    const Record record = Walk(dir.Slash(), false);
    EXPECT_EQ(record.lines, std::vector<std::string>{"F " + dir.File("a.txt")});
    EXPECT_EQ(record.counts.folders, 0U);
}

TEST(FolderWalk, FollowsLinksButNeverIntoAFolderItIsInside)
{
    TempFolder dir;
    TempFolder outside;
    MakeTree(dir.path, {"a/b/file.txt", "a/x.txt"});
    MakeTree(outside.path, {"far.txt"});
    fs::create_directory_symlink(dir.path, dir.path / "a/b/to-root");
    fs::create_directory_symlink(dir.path / "a", dir.path / "a/b/to-parent");
    fs::create_directory_symlink(".", dir.path / "a/self");
    fs::create_directory_symlink(outside.path, dir.path / "a/elsewhere");
    // From the linked folder outside, a link back into the tree: a loop through two links.
    fs::create_directory_symlink(dir.path / "a", outside.path / "back");

    const Record record = Walk(dir.Slash(), true);
    const std::string a = dir.Slash() + "a/";
    for (const std::string& loop : {a + "b/to-root/", a + "b/to-parent/", a + "self/", a + "elsewhere/back/"})
        EXPECT_TRUE(Has(record, "Sloop " + loop)) << loop;
    EXPECT_EQ(record.counts.linkLoops, 4U);
    EXPECT_TRUE(Has(record, "D " + a + "elsewhere/"));
    EXPECT_TRUE(Has(record, "F " + a + "elsewhere/far.txt"));
    EXPECT_EQ(record.counts.files, 3U); // file.txt, x.txt, far.txt: each once
    EXPECT_FALSE(Has(record, "D " + a + "self/")) << "a loop is no folder to report";
}

TEST(FolderWalk, EntriesThatAreNotFoldersAreFiles)
{
    TempFolder dir;
    MakeTree(dir.path, {"target.txt"});
    fs::create_symlink(dir.path / "target.txt", dir.path / "file-link");
    fs::create_symlink(dir.path / "missing", dir.path / "dangling");
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    const Record record = Walk(dir.Slash(), true);
    for (const char* name : {"target.txt", "file-link", "dangling", "pipe"})
        EXPECT_TRUE(Has(record, "F " + dir.File(name))) << name;
    EXPECT_EQ(record.counts.files, 4U);
}

TEST(FolderWalk, CountsEveryFileALineBreakKeepsOut)
{
    TempFolder dir;
    MakeTree(dir.path, {"plain.txt", "new\nline.txt", "carriage\rreturn.txt", "Sub\nFolder/one.txt",
                        "Sub\nFolder/Inner/two.txt", "Sub\nFolder/Empty/", "Fine/three.txt"});
    const Record record = Walk(dir.Slash(), true);
    EXPECT_EQ(record.counts.files, 2U); // plain.txt, Fine/three.txt
    EXPECT_EQ(record.counts.lineBreakFiles, 4U);
    EXPECT_EQ(record.counts.lineBreakFolders, 1U) << "only the folder whose own name breaks the line";
    EXPECT_EQ(record.counts.folders, 1U) << "nothing below a line-break name is reported as a folder";
    EXPECT_TRUE(Has(record, "Sfolder " + dir.Slash() + "Sub\nFolder/"));
    EXPECT_TRUE(Has(record, "Sfile " + dir.Slash() + "Sub\nFolder/Inner/two.txt"));

    // A root whose own path breaks the line keeps out every file below it.
    const fs::path broken = dir.path / "Sub\nFolder";
    const Record below = Walk(broken.string(), true);
    EXPECT_EQ(below.counts.files, 0U);
    EXPECT_EQ(below.counts.lineBreakFiles, 2U);
}

TEST(FolderWalk, UnreadableFoldersYieldNoEntries)
{
    TempFolder dir;
    MakeTree(dir.path, {"a.txt", "Locked/secret.txt", "Locked/Inner/", "z/b.txt"});
    test::UnreadableFolder locked(dir.path / "Locked");
    if (!locked.Made())
        GTEST_SKIP() << "this process reads folders whatever their permission bits say";
    const Record record = Walk(dir.Slash(), true);
    const std::string path = dir.Slash() + "Locked/";
    // Met like any folder, then read as empty.
    EXPECT_TRUE(Has(record, "D " + path));
    EXPECT_TRUE(Has(record, "Sunreadable " + path));
    EXPECT_EQ(record.counts.unreadableFolders, 1U);
    EXPECT_EQ(record.counts.files, 2U);
}

// Each level holds one open folder, so a deep enough tree meets the open-file limit: the
// folders beyond it read as empty and the walk goes on. Works for root too, unlike the
// permission bits above.
TEST(FolderWalk, FoldersBeyondTheOpenFileLimitAreUnreadable)
{
    TempFolder dir;
    std::string deep;
    for (int level = 0; level < 24; ++level)
        deep += "d" + std::to_string(level) + "/";
    MakeTree(dir.path, {"top.txt", deep + "bottom.txt"});

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    const int lowestFree = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit tight = old;
    tight.rlim_cur = static_cast<rlim_t>(lowestFree + 6);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
    const Record record = Walk(dir.Slash(), true);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &old), 0);

    EXPECT_TRUE(Has(record, "F " + dir.File("top.txt")));
    EXPECT_FALSE(Has(record, "F " + dir.Slash() + deep + "bottom.txt"));
    EXPECT_EQ(record.counts.unreadableFolders, 1U) << "nothing below the first unopened folder is met";
    // The folder that could not be opened was met like any other, then read as empty.
    ASSERT_GE(record.lines.size(), 2U);
    const std::string last = record.lines.back();
    ASSERT_TRUE(last.starts_with("Sunreadable ")) << last;
    EXPECT_EQ(record.lines[record.lines.size() - 2], "D " + last.substr(last.find(' ') + 1));
}

TEST(FolderWalk, AMissingOrEmptyRootIsUnreadable)
{
    TempFolder dir;
    for (const std::string& root : {dir.Slash() + "missing/", dir.File("file.txt"), std::string()}) {
        MakeTree(dir.path, {"file.txt"});
        const Record record = Walk(root, true);
        EXPECT_EQ(record.counts.unreadableFolders, 1U) << root;
        EXPECT_EQ(record.counts.files, 0U) << root;
    }
}

TEST(FolderWalk, ProgressOnlyAfterTheInterval)
{
    TempFolder dir;
    for (int i = 0; i < 300; ++i)
        MakeTree(dir.path, {"f" + std::to_string(i)});
    std::vector<std::size_t> seen;
    FolderWalkHandlers handlers;
    handlers.progress = [&](std::size_t files) { seen.push_back(files); };
    handlers.progressInterval = std::chrono::hours(1);
    WalkFolder(dir.Slash(), true, handlers);
    EXPECT_TRUE(seen.empty());

    handlers.progressInterval = std::chrono::milliseconds(0);
    WalkFolder(dir.Slash(), true, handlers);
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LE(seen.back(), 300U);
}

} // namespace
} // namespace ruru
