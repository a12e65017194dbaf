// The URI list of a drop, read for local paths: bytes kept as the URI spells them, other
// machines and other schemes left out.
#include "desktop/file_uri_list.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ruru {
namespace {

TEST(ReadFileUriList, LocalPathsKeepTheirBytes)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> paths;
        std::size_t otherHosts = 0;
    };
    const Case cases[] = {
        {"two lines, CRLF, comment",
         "# from a file manager\r\nfile:///a/b.txt\r\nfile:///c\r\n",
         {"/a/b.txt", "/c"}},
        {"no line break at the end, LF only", "file:///a\nfile:///b", {"/a", "/b"}},
        {"percent escapes are bytes, not UTF-8",
         "file:///caf%E9.txt\r\nfile:///%C3%A9%20x",
         {"/caf\xE9.txt", "/\xC3\xA9 x"}},
        {"a NUL escape is kept for the import to refuse", "file:///a%00b.txt", {std::string("/a\0b.txt", 8)}},
        {"a bad escape makes no URI", "file:///100%\r\nfile:///%zz\r\nfile:///ok", {"/ok"}},
        {"localhost in any case, and no authority",
         "file://localhost/x\r\nFILE://LocalHost/y\r\nfile:/z",
         {"/x", "/y", "/z"}},
        {"another machine is counted and left out",
         "file://otherhost/x\r\nfile:///y\r\nfile://o/",
         {"/y"},
         2},
        {"trailing slashes go, the root stays", "file:///dir///\r\nfile:///", {"/dir", "/"}},
        {"query and fragment are no part of the path", "file:///a%3Fb?q=1\r\nfile:///c#d", {"/a?b", "/c"}},
        {"other schemes and no URIs", "http://x/y\r\nfile:rel\r\n\r\n  \r\nfile://host\r\nnot a uri", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileUriList list = ReadFileUriList(c.text);
        EXPECT_EQ(list.paths, c.paths);
        EXPECT_EQ(list.otherHosts, c.otherHosts);
    }
}

} // namespace
} // namespace ruru
