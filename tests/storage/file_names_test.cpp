// The name rules as tables of names: parts, quotes, the command-line check, save names and names
// no file can have.
#include "storage/file_names.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace ruru {
namespace {

// Runs tables of names through the functions that complete, split, resolve and judge file names,
// and compares each result with the one written beside it. Quotes around a name are dropped before
// it is used, both for saving and for splitting. The save rule compares the extension by exact
// case, so "notes.VLR" gains a second ending. The last test builds its names from the system's own
// limits, so it fits whatever NAME_MAX and PATH_MAX are.
TEST(FileNames, SavePathAppendsVlrUnlessTheExtensionIsExactlyVlr)
{
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"notes", "notes.vlr"},
        {"notes.vlr", "notes.vlr"},
        {"notes.VLR", "notes.VLR.vlr"},
        {"notes.txt", "notes.txt.vlr"},
        {"old.dir/notes", "old.dir/notes.vlr"},
        {"/home/a/notes.vlr", "/home/a/notes.vlr"},
        {"\"/home/a b/notes\"", "/home/a b/notes.vlr"},
        {"\"notes.vlr\"", "notes.vlr"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SavePath(c.name), c.path) << c.name;
}

// In "/a/d.vlr" followed by more text, the opening quote is skipped and the name stops at the
// closing one, leaving folder /a/ and file d.vlr. The extension is what follows the last dot of
// the file part, so a dot in a folder name does not count.
TEST(FileNames, PartsSkipALeadingQuoteAndEndAtTheNextOne)
{
    const struct {
        const char* name;
        const char* folder;
        const char* file;
        const char* extension;
    } cases[] = {
        {"/a/b/c.vlr", "/a/b/", "c.vlr", "vlr"},
        {"c", "", "c", ""},
        {"/a/b/", "/a/b/", "", ""},
        {"\"/a/b c/d.vlr\"", "/a/b c/", "d.vlr", "vlr"},
        {"\"/a/d.vlr\" trailing", "/a/", "d.vlr", "vlr"},
        {"/a.dir/file", "/a.dir/", "file", ""},
        {"/a/archive.tar.gz", "/a/", "archive.tar.gz", "gz"},
        {"/a/.hidden", "/a/", ".hidden", "hidden"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderPart(c.name), c.folder) << c.name;
        EXPECT_EQ(FilePart(c.name), c.file) << c.name;
        EXPECT_EQ(Extension(c.name), c.extension) << c.name;
    }
}

// The forbidden characters are looked for in the file part alone: a:b is refused, but colons in a
// folder name pass. A name without a file part is refused too.
TEST(FileNames, CommandLineNameCheck)
{
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"notes.vlr", true},
        {"/home/me/my list.vlr", true},
        {"\"/home/me/my list.vlr\"", true},
        {"/home/me/", false},
        {"", false},
        {"what?.vlr", false},
        {"a*b", false},
        {"a:b", false},
        {"a<b", false},
        {"a>b", false},
        {"a|b", false},
        {"a\\b", false},
        {"dir:with:colons/fine.vlr", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidCommandLineName(c.name), c.valid) << c.name;
}

TEST(FileNames, RelativeNamesLieInTheProgramFolder)
{
    EXPECT_EQ(ResolvePath("/opt/ruru/", "projects/a.vlr"), "/opt/ruru/projects/a.vlr");
    EXPECT_EQ(ResolvePath("/opt/ruru", "a.vlr"), "/opt/ruru/a.vlr");
    EXPECT_EQ(ResolvePath("/opt/ruru/", "/tmp/a.vlr"), "/tmp/a.vlr");
}

// An empty folder stays empty, since adding a slash would turn it into the root folder.
TEST(FileNames, FoldersGetOneTrailingSlash)
{
    EXPECT_EQ(WithTrailingSlash("/opt/ruru"), "/opt/ruru/");
    EXPECT_EQ(WithTrailingSlash("/opt/ruru/"), "/opt/ruru/");
    EXPECT_EQ(WithTrailingSlash("/"), "/");
    EXPECT_EQ(WithTrailingSlash(""), "");
}

TEST(FileNames, NamesNoFileCanHave)
{
    const std::string part(NAME_MAX, 'a');
    std::string longest = "/" + part;
    // Adds full-length parts while another one still fits. With a NAME_MAX of 255 and a PATH_MAX
    // of 4096 it stops at 3840 bytes, and the line after the loop adds a slash and 254 letters to
    // reach 4095, as PATH_MAX counts the ending null.
    while (longest.size() + 1 + NAME_MAX < PATH_MAX - 1)
        longest += "/" + part;
    longest += "/" + std::string(PATH_MAX - 1 - longest.size() - 1, 'b');
    ASSERT_EQ(longest.size(), PATH_MAX - 1u);
    // The names holding a null byte are given an explicit length, because a string built from a
    // bare literal would end at that byte.
    const std::pair<std::string, NameFault> cases[] = {
        {"/tmp/a.txt", NameFault::None},
        {"/" + part + "/" + part, NameFault::None},
        {longest, NameFault::None},
        {longest + "c", NameFault::TooLong},
        {"/tmp/" + part + "a/x", NameFault::TooLong},
        {"/tmp/" + part + "a", NameFault::TooLong},
        {std::string("/tmp/a\0b.txt", 12), NameFault::NulByte},
        {std::string("\0", 1), NameFault::NulByte},
    };
    for (const auto& [name, fault] : cases)
        EXPECT_EQ(FileNameFault(name), fault) << name.size() << " bytes: " << name.substr(0, 40);
}

} // namespace
} // namespace ruru
