// Pictures of every dialog for the documents, each window's client area as drawn, at the scale
// the run has (QT_SCALE_FACTOR=2 gives twice the pixels). Not a test: run by hand,
//   RURU_SCREENSHOTS=FOLDER QT_QPA_PLATFORM=offscreen build/bin/ruru_screenshots
// and look at every picture before it goes into docs/.
#include "dialogs/about_window.h"
#include "dialogs/category_priority.h"
#include "dialogs/edit_categories.h"
#include "dialogs/import_folder.h"
#include "dialogs/options_dialog.h"
#include "dialogs/project_options.h"
#include "dialogs/task_dialog.h"
#include "platform/gui_state.h"
#include "platform/gui_widgets.h"
#include "tests/dialogs/dialog_steps.h"

#include <QPixmap>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace ruru::testing {
namespace {

// One picture: how to open the window and what to call the result.
struct Shot {
    // The picture's name without folder or extension; the test name is made from it too.
    const char* file;
    int openItem;
    // The window number looked up after the menu step, which must be the window that openItem
    // opens.
    int window;
};

// Adding and editing share one window number, since they are two modes of the same dialog; only
// the menu item tells them apart.
const Shot kShots[] = {
    {"add-task-dialog", item::AddTask, task_dialog::kWindow},
    {"edit-task-dialog", item::EditTask, task_dialog::kWindow},
    {"edit-categories-dialog", item::EditCategories, edit_categories::kWindow},
    {"category-priority-dialog", item::CategoryPriority, category_priority::kWindow},
    {"project-options-dialog", item::ProjectOptions, project_options::kWindow},
    {"import-folder-dialog", item::ImportFolder, import_folder::kWindow},
    {"options-dialog", item::Options, options_dialog::kWindow},
    {"about-window", item::About, about_window::kWindow},
};

class Screenshot : public AppTest, public ::testing::WithParamInterface<Shot> {};

// Opens one dialog over a small sample list, saves its picture and closes it again. Each picture
// comes from its own run, so no dialog is seen in a state left by another.
TEST_P(Screenshot, OfTheDialog)
{
    const Shot& shot = GetParam();
    // Put in place before Run starts the program. The copy throws if the target folder does not
    // exist or the file is already there.
    std::filesystem::copy(std::string(RURU_SOURCE_DIR) + "/data/about.bmp", folder.Path() + "data/about.bmp");
    const std::string file =
        WriteTodoFile(folder.Projects() + "a.vlr", "Home and garden", {"Home", "Work"},
                      {MakeTask("Paint the door", "Home", "2"), MakeTask("Write report", "Work", "1"),
                       MakeTask("Call the plumber", "Home", "3", 1)});
    std::vector<ps::Step> steps;
    // Editing needs a current row; row 0 is "Paint the door".
    if (shot.openItem == item::EditTask)
        steps.push_back(ps::SelectRow(kMainWindow, kTaskList, 0));
    steps.push_back(Menu(shot.openItem));
    steps.push_back(ps::Check([&] {
        const platform::WindowRecord* record = platform::FindWindow(*gui, shot.window);
        // ASSERT_NE returns from this lambda only. It prevents the null access below, while the
        // script still goes on to its closing steps.
        ASSERT_NE(record, nullptr);
        // Renders the widget with its children, without the window frame that the desktop draws.
        const QPixmap picture = record->widget->grab();
        // Without the variable the pictures go to the current folder. The folder must already
        // exist, because QPixmap::save creates none and returns false.
        const char* out = std::getenv("RURU_SCREENSHOTS");
        // With the folder "pics" the options dialog becomes "pics/options-dialog.png".
        const std::string path = std::string(out == nullptr ? "." : out) + "/" + shot.file + ".png";
        EXPECT_TRUE(picture.save(QString::fromStdString(path))) << path;
    }));
    // Closes whichever dialog is open, so the main window takes events again and the exit can
    // follow. Escape has to leave the document unmodified for ExitClean to fit.
    steps.push_back(ps::PressKey(shot.window, ps::Step::Key::Escape));
    steps.push_back(ExitClean());
    Run({file}, std::move(steps));
}

// Test names may not contain dashes, so "add-task-dialog" becomes "add_task_dialog". The change is
// made on a copy, and the picture keeps its dashes.
INSTANTIATE_TEST_SUITE_P(Dialogs, Screenshot, ::testing::ValuesIn(kShots), [](const auto& param) {
    std::string name = param.param.file;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

} // namespace
} // namespace ruru::testing
