// File > Open Recent against the desktop's recently-used list in the test's own data folder:
// the order after opening and saving, a list that went away, and picking an item.
#include "app/recent_lists.h"
#include "desktop/recent_files.h"
#include "tests/app/desktop_fixture.h"

#include <filesystem>
#include <fstream>

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

class RecentListsTest : public DesktopTest {
protected:
    std::string List(const std::string& name, const std::string& project)
    {
        return WriteTodoFile(folder.Projects() + name, project, {"Home"}, FiveTasks());
    }
    // The captions of the offered items, each with "(greyed)" when it cannot be chosen.
    std::vector<std::string> Offered() const
    {
        std::vector<std::string> offered;
        for (int number = item::FirstRecentList; number < item::FirstRecentList + 10; ++number) {
            const std::string caption = platform::MenuItemCaption(*gui, kMainWindow, number);
            if (caption.empty())
                break;
            offered.push_back(caption +
                              (platform::IsMenuItemEnabled(*gui, kMainWindow, number) ? "" : " (greyed)"));
        }
        return offered;
    }
    bool SubmenuEnabled() const { return platform::IsMenuItemEnabled(*gui, kMainWindow, item::OpenRecent); }
};

TEST_F(RecentListsTest, NewestFirstGoneGreyedAndPickedItemOpens)
{
    const std::string a = List("a.vlr", "A");
    const std::string b = List("b.vlr", "B");
    const std::string c = folder.Projects() + "c & more.vlr";
    const std::string d = List("d.vlr", "D");
    Run({a}, {ps::Check([&] {
                  EXPECT_TRUE(SubmenuEnabled());
                  EXPECT_EQ(Offered(), std::vector<std::string>{a}); // the start-up file
              }),
              Menu(item::Open), ps::AnswerOpenFile(b), Menu(item::SaveAs),
              ps::AnswerSaveFile(c), // saved as a new list
              ps::Check([&] {
                  EXPECT_EQ(Offered(), (std::vector<std::string>{c, b, a}));
              }),
              ps::Check([&] { std::filesystem::remove(b); }), Menu(item::Open), ps::AnswerOpenFile(d),
              ps::Check([&] {
                  EXPECT_EQ(Offered(), (std::vector<std::string>{d, c, b + " (greyed)", a}));
              }),
              // Picking asks about unsaved changes first, as Open does; Cancel keeps all.
              Menu(item::MarkAllCompleted), Menu(item::FirstRecentList + 3),
              ps::AnswerMessage(MessageAnswer::Cancel, "Save Changes?"), ps::Check([&] {
                  EXPECT_EQ(Title(), "Velorin Ruru - D");
                  EXPECT_EQ(Offered(), (std::vector<std::string>{d, c, b + " (greyed)", a}));
              }),
              Menu(item::FirstRecentList + 3), ps::AnswerMessage(MessageAnswer::No, "Save Changes?"),
              ps::Check([&] {
                  EXPECT_EQ(Title(), "Velorin Ruru - A");
                  EXPECT_EQ(Status(0), a);
                  EXPECT_EQ(Rows(), 5);
                  EXPECT_EQ(Offered(), (std::vector<std::string>{a, d, c, b + " (greyed)"}));
              }),
              ExitClean()});
    // The desktop's list holds them for the file manager too.
    EXPECT_EQ(RecentListsInXbel(ReadFile(ctx.userFolders.dataHome + "recently-used.xbel"),
                                "application/x-velorin-ruru", 10),
              (std::vector<std::string>{a, d, c, b}));
}

TEST_F(RecentListsTest, EmptyListGreysTheSubmenuAndAVanishedListIsNotMadeAnew)
{
    const std::string a = List("a.vlr", "A");
    Run({}, {ps::Check([&] {
                 EXPECT_FALSE(SubmenuEnabled());
                 EXPECT_TRUE(Offered().empty());
             }),
             Menu(item::Open), ps::AnswerOpenFile(a), Menu(item::New),
             ps::Check([&] { std::filesystem::remove(a); }),
             // Still offered as it was there when the menu was filled; picked, it is greyed.
             Menu(item::FirstRecentList), ps::Check([&] {
                 EXPECT_EQ(Title(), "Velorin Ruru - Unnamed");
                 EXPECT_FALSE(std::filesystem::exists(a));
                 EXPECT_EQ(Offered(), std::vector<std::string>{a + " (greyed)"});
             }),
             ExitClean()});
}

// A menu would cut its caption at a tab, taking the rest for a shortcut's text.
TEST_F(RecentListsTest, ATabInAPathShowsAsAnArrowAndTheEntryOpensTheExactPath)
{
    const std::string tabbed = List("two\tcolumns.vlr", "T");
    Run({tabbed}, {ps::Check([&] {
                       EXPECT_EQ(Offered(),
                                 std::vector<std::string>{folder.Projects() + "two\u2192columns.vlr"});
                   }),
                   Menu(item::New), Menu(item::FirstRecentList), ps::Check([&] {
                       EXPECT_EQ(Title(), "Velorin Ruru - T");
                       EXPECT_EQ(Status(0), tabbed);
                   }),
                   ExitClean()});
}

// Opening the submenu checks each offered list again: one that went away is greyed before it
// is picked, and one that came back is offered again.
TEST_F(RecentListsTest, OpeningTheSubmenuGreysAListThatIsGone)
{
    const std::string a = List("a.vlr", "A");
    const std::string b = List("b.vlr", "B");
    const std::string bytes = ReadFile(a);
    Run({a}, {Menu(item::Open), ps::AnswerOpenFile(b), ps::Check([&] { std::filesystem::remove(a); }),
              ps::OpenSubmenu(kMainWindow, item::OpenRecent), ps::Check([&] {
                  EXPECT_EQ(Offered(), (std::vector<std::string>{b, a + " (greyed)"}));
              }),
              ps::Check([&] { std::ofstream(a, std::ios::binary) << bytes; }),
              ps::OpenSubmenu(kMainWindow, item::OpenRecent), ps::Check([&] {
                  EXPECT_EQ(Offered(), (std::vector<std::string>{b, a}));
              }),
              ExitClean()});
}

} // namespace
} // namespace ruru::testing
