// The recently-used list as GTK writes it: other programs' bookmarks must come through every
// change byte for byte, ours is updated in place or added, and a file this reader cannot
// understand is never replaced.
#include "desktop/recent_files.h"
#include "tests/storage/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace ruru {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

constexpr const char* kMime = "application/x-velorin-ruru";

// A list as a GTK program leaves it: an editor's text file (its href with an escaped '&'), a
// picture in a group with a private flag, and one of our lists opened by the file manager.
constexpr std::string_view kHead = R"(<?xml version="1.0" encoding="UTF-8"?>
<xbel version="1.0"
      xmlns:bookmark="http://www.freedesktop.org/standards/desktop-bookmarks"
      xmlns:mime="http://www.freedesktop.org/standards/shared-mime-info"
>
)";
constexpr std::string_view kNotes =
    R"(  <bookmark href="file:///home/u/R&amp;D%20notes.txt" added="2026-01-02T10:00:00.000001Z" modified="2026-01-02T10:00:00.000001Z" visited="2026-01-02T10:00:00.000001Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="text/plain"/>
        <bookmark:applications>
          <bookmark:application name="gnome-text-editor" exec="&apos;gnome-text-editor %u&apos;" modified="2026-01-02T10:00:00.000001Z" count="3"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
)";
constexpr std::string_view kPicture =
    R"(  <bookmark href="file:///home/u/a.png" added="2026-01-03T09:00:00Z" modified="2026-01-03T09:00:00Z" visited="2026-01-03T09:00:00Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="image/png"/>
        <bookmark:groups>
          <bookmark:group>Graphics</bookmark:group>
        </bookmark:groups>
        <bookmark:applications>
          <bookmark:application name="eog" exec="&apos;eog %u&apos;" modified="2026-01-03T09:00:00Z" count="1"/>
        </bookmark:applications>
        <bookmark:private/>
      </metadata>
    </info>
  </bookmark>
)";
// Opened by the file manager, not yet by us; named by type, its extension in capitals.
constexpr std::string_view kHouse =
    R"(  <bookmark href="file:///home/u/House.VLR" added="2026-01-01T08:00:00Z" modified="2026-01-01T08:00:00+02:00" visited="2026-01-04T08:00:00Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="application/x-velorin-ruru"/>
        <bookmark:applications>
          <bookmark:application name="org.gnome.Nautilus" exec="&apos;nautilus %u&apos;" modified="2026-01-04T08:00:00Z" count="2"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
)";

std::string Xbel(std::initializer_list<std::string_view> bookmarks)
{
    std::string text(kHead);
    for (const std::string_view bookmark : bookmarks)
        text += bookmark;
    return text + "</xbel>\n";
}

// A bookmark of ours, as this program writes it, at `stamp` (and used `count` times).
std::string OurBookmark(const std::string& href, const std::string& added, const std::string& stamp,
                        int count = 1)
{
    return "  <bookmark href=\"" + href + "\" added=\"" + added + "\" modified=\"" + stamp + "\" visited=\"" +
           stamp +
           "\">\n    <info>\n      <metadata owner=\"http://freedesktop.org\">\n"
           "        <mime:mime-type type=\"application/x-velorin-ruru\"/>\n"
           "        <bookmark:applications>\n"
           "          <bookmark:application name=\"velorin-ruru\" exec=\"'velorin-ruru %u'\" modified=\"" +
           stamp + "\" count=\"" + std::to_string(count) +
           "\"/>\n        </bookmark:applications>\n      </metadata>\n    </info>\n  </bookmark>\n";
}

constexpr const char* kNow = "2026-12-17T22:00:00.500000Z";

struct AddCase {
    const char* name;
    std::string before; // "" = a missing file
    std::string path;
    std::optional<std::string> after; // nullopt: left alone
};

class AddRecent : public ::testing::TestWithParam<AddCase> {};

TEST_P(AddRecent, ChangesOnlyOurBookmark)
{
    const AddCase& c = GetParam();
    EXPECT_EQ(XbelWithRecentList(c.before, c.path, kMime, kNow), c.after);
}

const std::string kHouseHref = "file:///home/u/House.VLR";
// kHouse once we have opened it too: new stamps, our application beside the file manager's.
const std::string kHouseTouched =
    R"(  <bookmark href="file:///home/u/House.VLR" added="2026-01-01T08:00:00Z" modified="2026-12-17T22:00:00.500000Z" visited="2026-12-17T22:00:00.500000Z">
    <info>
      <metadata owner="http://freedesktop.org">
        <mime:mime-type type="application/x-velorin-ruru"/>
        <bookmark:applications>
          <bookmark:application name="org.gnome.Nautilus" exec="&apos;nautilus %u&apos;" modified="2026-01-04T08:00:00Z" count="2"/>
          <bookmark:application name="velorin-ruru" exec="'velorin-ruru %u'" modified="2026-12-17T22:00:00.500000Z" count="1"/>
        </bookmark:applications>
      </metadata>
    </info>
  </bookmark>
)";

INSTANTIATE_TEST_SUITE_P(
    Cases, AddRecent,
    ::testing::Values(
        AddCase{"MissingFileGetsANewList", "", "/home/u/a.vlr",
                Xbel({OurBookmark("file:///home/u/a.vlr", kNow, kNow)})},
        AddCase{"NewListAddedAtTheEnd", Xbel({kNotes, kPicture}), "/home/u/b.vlr",
                Xbel({kNotes, kPicture, OurBookmark("file:///home/u/b.vlr", kNow, kNow)})},
        // Spaces and non-ASCII bytes percent-encoded, '&' kept as GTK keeps it and escaped for
        // XML; '<', '>' and '"' never reach the XML raw.
        AddCase{
            "PathEncodedAndEscaped", Xbel({}), "/home/u/R&D <\"Grüße\"> 1.vlr",
            Xbel({OurBookmark("file:///home/u/R&amp;D%20%3C%22Gr%C3%BC%C3%9Fe%22%3E%201.vlr", kNow, kNow)})},
        AddCase{"OtherProgramsListGetsOurUse", Xbel({kNotes, kHouse, kPicture}), "/home/u/House.VLR",
                Xbel({kNotes, kHouseTouched, kPicture})},
        AddCase{"OurOwnBookmarkUpdated",
                Xbel({OurBookmark(kHouseHref, "2026-01-01T08:00:00Z", "2026-02-01T08:00:00Z", 4), kNotes}),
                "/home/u/House.VLR",
                Xbel({OurBookmark(kHouseHref, "2026-01-01T08:00:00Z", kNow, 5), kNotes})},
        // Found by its path however it was encoded; the href stays as written.
        AddCase{"FoundByDecodedPath",
                Xbel({OurBookmark("file://localhost/home/u/%61%20b.vlr", "2026-01-01T08:00:00Z",
                                  "2026-01-01T08:00:00Z")}),
                "/home/u/a b.vlr",
                Xbel({OurBookmark("file://localhost/home/u/%61%20b.vlr", "2026-01-01T08:00:00Z", kNow, 2)})},
        // Without a list of applications there is nothing to join: written anew, href and
        // first-added time kept.
        AddCase{
            "BareBookmarkRewritten",
            Xbel({kNotes, "  <bookmark href=\"file:///x.vlr\" added=\"2025-05-05T05:05:05Z\"/>\n", kPicture}),
            "/x.vlr", Xbel({kNotes, OurBookmark("file:///x.vlr", "2025-05-05T05:05:05Z", kNow), kPicture})},
        AddCase{"NotXbelLeftAlone", "<xbel><bookmark></xbel>", "/a.vlr", std::nullopt},
        AddCase{"UnknownEntityLeftAlone", Xbel({"  <bookmark href=\"file:///a&nbsp;b\"/>\n"}), "/a.vlr",
                std::nullopt},
        AddCase{"OtherRootLeftAlone", "<html></html>", "/a.vlr", std::nullopt}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RecentLists, NewestOfOurTypeFirst)
{
    std::string text(kHead);
    text += kNotes; // not ours: neither its type nor its extension
    for (int day = 10; day <= 21; ++day) {
        const std::string stamp = "2026-03-" + std::to_string(day) + "T12:00:00Z";
        // Days 10 and 11 would be the oldest and fall off the ten.
        text += OurBookmark("file:///l/" + std::to_string(day) + ".vlr", stamp, stamp);
    }
    text += kHouse; // visited 2026-01-04: older than all of ours
    text += "  <bookmark href=\"https://example.org/x.vlr\" modified=\"2027-01-01T00:00:00Z\"/>\n";
    text += "</xbel>\n";
    std::vector<std::string> expected;
    for (int day = 21; day >= 12; --day)
        expected.push_back("/l/" + std::to_string(day) + ".vlr");
    EXPECT_EQ(RecentListsInXbel(text, kMime, 10), expected);
    EXPECT_EQ(RecentListsInXbel(text, kMime, 20).back(), "/home/u/House.VLR");
    // A later visit counts; an offset is taken into account.
    const std::string visited = Xbel({OurBookmark("file:///a.vlr", kNow, "2026-05-01T10:00:00Z"),
                                      OurBookmark("file:///b.vlr", kNow, "2026-05-01T11:30:00+02:00")});
    EXPECT_EQ(RecentListsInXbel(visited, kMime, 10), (std::vector<std::string>{"/a.vlr", "/b.vlr"}));
    EXPECT_TRUE(RecentListsInXbel("<xbel><bookmark></xbel>", kMime, 10).empty());
}

// A hostile list: a bookmark of 50,000 attributes is read (bench/desktop times it), and a
// repeated attribute anywhere among them still makes the file one this reader leaves alone.
TEST(RecentLists, ManyAttributesReadAndARepeatedOneRefused)
{
    const auto list = [](const std::string& last) {
        std::string bookmark = "  <bookmark href=\"file:///l/many.vlr\" modified=\"2026-01-01T00:00:00Z\"";
        for (int n = 0; n < 50'000; ++n)
            bookmark += " a" + std::to_string(n) + "=\"\"";
        return Xbel({bookmark + " " + last + "=\"\"/>\n"});
    };
    EXPECT_EQ(RecentListsInXbel(list("b"), kMime, 10), (std::vector<std::string>{"/l/many.vlr"}));
    for (const char* repeated : {"a0", "a49999", "href"}) {
        SCOPED_TRACE(repeated);
        EXPECT_TRUE(RecentListsInXbel(list(repeated), kMime, 10).empty());
        EXPECT_EQ(XbelWithRecentList(list(repeated), "/l/x.vlr", kMime, kNow), std::nullopt);
    }
}

TEST(RecentLists, FileKeptWhereItCannotBeRead)
{
    TempFolder dir;
    const std::string xbel = RecentlyUsedPath(dir.Slash() + "share/");
    EXPECT_EQ(xbel, dir.Slash() + "share/recently-used.xbel");
    EXPECT_TRUE(ReadRecentLists(xbel, kMime).empty());

    // Missing: created, folder and all; then read back with whether each file is there.
    WriteBytes(dir.File("here.vlr"), "x");
    ASSERT_TRUE(AddRecentList(xbel, dir.File("gone.vlr"), kMime, "2026-01-01T00:00:00Z").ok);
    ASSERT_TRUE(AddRecentList(xbel, dir.File("here.vlr"), kMime, RecentStampNow()).ok);
    const std::vector<RecentList> lists = ReadRecentLists(xbel, kMime);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0].path, dir.File("here.vlr"));
    EXPECT_TRUE(lists[0].exists);
    EXPECT_EQ(lists[1].path, dir.File("gone.vlr"));
    EXPECT_FALSE(lists[1].exists);

    // Not XBEL: the user's list stays as it was.
    const std::string broken = Xbel({kNotes}).substr(0, 300);
    WriteBytes(xbel, broken);
    EXPECT_FALSE(AddRecentList(xbel, dir.File("here.vlr"), kMime, RecentStampNow()).ok);
    EXPECT_EQ(ReadBytes(xbel), broken);
    EXPECT_TRUE(ReadRecentLists(xbel, kMime).empty());

    // Unreadable: left alone too, not replaced.
    std::filesystem::remove(xbel);
    std::filesystem::create_directory(xbel);
    EXPECT_FALSE(AddRecentList(xbel, dir.File("here.vlr"), kMime, RecentStampNow()).ok);
    EXPECT_TRUE(std::filesystem::is_directory(xbel));
}

} // namespace
} // namespace ruru
