// The main window as built: its controls and places, and the layout rule that holds the
// minimum size.
#include "tests/app/app_fixture.h"
#include "tests/harness/geometry_printers.h"

namespace ruru::testing {
namespace {

// Asks the window anew on every call, so after a resize it gives the new place.
platform::Rect ListRect(const platform::Gui& gui)
{
    return platform::ControlRect(gui, kMainWindow, kTaskList);
}

TEST_F(AppTest, BuildsTheWindowWithItsControlsInPlace)
{
    // Run gets no file here, so this is the window as it starts without a list.
    Run({}, {ps::Check([&] {
                 EXPECT_EQ(platform::InnerSize(*gui, kMainWindow), (platform::Size{800, 600}));
                 // The list leaves 52 pixels above it and, as 52 + 508 = 560, another 40 below it
                 // in the height of 600.
                 EXPECT_EQ(ListRect(*gui), (platform::Rect{0, 52, 800, 508}));
                 const platform::Rect box = platform::ControlRect(*gui, kMainWindow, kCategoryBox);
                 // The box ends at 50 + 400 = 450 and the find field starts at 495, which leaves
                 // 45 pixels between them for the find label.
                 EXPECT_EQ(box.x, 50);
                 EXPECT_EQ(box.y, 27);
                 EXPECT_EQ(box.width, 400);
                 const platform::Rect field = platform::ControlRect(*gui, kMainWindow, kFindField);
                 EXPECT_EQ(field.x, 495);
                 EXPECT_EQ(field.width, 200);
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
    // Width and height are held separately, at 450 and 200: asking for 300 by 400 raises only the
    // width, 600 by 120 only the height. The last size is above both and is taken as asked.
    const Case cases[] = {
        {{300, 150}, {450, 200}},
        {{300, 400}, {450, 400}},
        {{600, 120}, {600, 200}},
        {{1000, 700}, {1000, 700}},
    };
    std::vector<ps::Step> steps;
    for (const Case& c : cases) {
        steps.push_back(ps::ResizeWindow(kMainWindow, c.asked));
        // The case is copied because the check runs after the loop has ended.
        steps.push_back(ps::Check([&, c] {
            EXPECT_EQ(platform::InnerSize(*gui, kMainWindow), c.held)
                << c.asked.width << "x" << c.asked.height;
            // The 92 are the 52 pixels above the list and the 40 below it, so the smallest window
            // leaves a list 108 high.
            EXPECT_EQ(ListRect(*gui), (platform::Rect{0, 52, c.held.width, c.held.height - 92}))
                << c.asked.width << "x" << c.asked.height;
            // The View box, the find label and the find field side by side, all inside.
            const platform::Rect box = platform::ControlRect(*gui, kMainWindow, kCategoryBox);
            const platform::Rect label = platform::ControlRect(*gui, kMainWindow, kFindLabel);
            const platform::Rect field = platform::ControlRect(*gui, kMainWindow, kFindField);
            // At a width of 450 the places of the 800 wide window would not do, as the field would
            // end at 495 + 200 = 695. The box and field must give way without overlapping, and the
            // field must keep at least 100.
            EXPECT_LE(box.x + box.width, label.x) << c.asked.width;
            EXPECT_LE(label.x + label.width, field.x) << c.asked.width;
            EXPECT_GE(field.width, 100) << c.asked.width;
            EXPECT_LE(field.x + field.width, c.held.width) << c.asked.width;
            if (c.held.width >= 800) { // where both fit, the box keeps its size
                EXPECT_EQ((std::pair{box.width, field.width}), (std::pair{400, 200}));
            }
        }));
    }
    // All sizes are tried in turn on one window, so the last one also shows that the layout grows
    // back after being held small.
    steps.push_back(ExitClean());
    Run({}, std::move(steps));
}

} // namespace
} // namespace ruru::testing
