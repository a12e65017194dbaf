// The main window as built: its controls and places, and the layout rule that holds the
// minimum size.
#include "tests/app/app_fixture.h"
#include "tests/harness/geometry_printers.h"

namespace ruru::testing {
namespace {

platform::Rect ListRect(const platform::Gui& gui)
{
    return platform::ControlRect(gui, kMainWindow, kTaskList);
}

TEST_F(AppTest, BuildsTheWindowWithItsControlsInPlace)
{
    Run({}, {ps::Check([&] {
                 EXPECT_EQ(platform::InnerSize(*gui, kMainWindow), (platform::Size{800, 600}));
                 EXPECT_EQ(ListRect(*gui), (platform::Rect{0, 52, 800, 508}));
                 const platform::Rect box = platform::ControlRect(*gui, kMainWindow, kCategoryBox);
                 EXPECT_EQ(box.x, 50);
                 EXPECT_EQ(box.y, 27);
                 EXPECT_EQ(box.width, 400);
                 EXPECT_EQ(platform::ControlText(*gui, kMainWindow, kViewLabel), "View");
                 EXPECT_EQ(platform::SelectedEntryText(*gui, kMainWindow, kCategoryBox), "All");
                 // Commands that are always available, on the menu bar and the toolbar alike.
                 for (const int number :
                      {item::New, item::Open, item::Save, item::AddTask, item::SortTasksAscending,
                       item::AddCategory, item::SortCategoriesDescending})
                     EXPECT_TRUE(platform::IsToolButtonEnabled(*gui, kMainWindow, number)) << number;
             }),
             ExitClean()});
}

TEST_F(AppTest, LayoutHoldsTheMinimumSizeAndFitsTheList)
{
    struct Case {
        platform::Size asked;
        platform::Size held;
    };
    const Case cases[] = {
        {{300, 150}, {450, 200}},
        {{300, 400}, {450, 400}},
        {{600, 120}, {600, 200}},
        {{1000, 700}, {1000, 700}},
    };
    std::vector<ps::Step> steps;
    for (const Case& c : cases) {
        steps.push_back(ps::ResizeWindow(kMainWindow, c.asked));
        steps.push_back(ps::Check([&, c] {
            EXPECT_EQ(platform::InnerSize(*gui, kMainWindow), c.held)
                << c.asked.width << "x" << c.asked.height;
            EXPECT_EQ(ListRect(*gui), (platform::Rect{0, 52, c.held.width, c.held.height - 92}))
                << c.asked.width << "x" << c.asked.height;
        }));
    }
    steps.push_back(ExitClean());
    Run({}, std::move(steps));
}

} // namespace
} // namespace ruru::testing
