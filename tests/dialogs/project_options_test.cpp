// The Project Options dialog: "Ok" takes any text and always marks the document modified;
// "Cancel" and the close box change nothing; the title follows the name either way.
#include "dialogs/project_options.h"
#include "tests/dialogs/dialog_steps.h"

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

using namespace project_options;

// One way of leaving the dialog, with the state expected after it.
struct OptionsCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::vector<ps::Step> actions; // after the dialog opened
    // The name expected in the document and in the main window's title.
    std::string projectName;
    // Also decides how the run ends: a modified document makes Exit ask a question, which the
    // script then has to answer.
    bool modified;
};

// Each case gets a fresh fixture, so no document or folder is carried over from the one before.
class ProjectOptions : public AppTest, public ::testing::WithParamInterface<OptionsCase> {};

// Joins three parts into one script: the opening checks, the case's own actions, and the checks
// after closing. Every case starts from a project named "Garden".
TEST_P(ProjectOptions, ChangesTheNameOnlyOnOk)
{
    // A reference is enough: the steps that use it run inside Run, before this method returns.
    const OptionsCase& c = GetParam();
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "Garden", {"Home"}, FiveTasks());
    std::vector<ps::Step> steps{Menu(item::ProjectOptions), ps::Check([&] {
                                    EXPECT_EQ(platform::WindowTitle(*gui, kWindow), "Project Options");
                                    EXPECT_EQ(platform::InnerSize(*gui, kWindow).width, 400);
                                    EXPECT_EQ(platform::InnerSize(*gui, kWindow).height, 100);
                                    EXPECT_EQ(platform::ControlText(*gui, kWindow, kNameField), "Garden");
                                    EXPECT_EQ(platform::ControlText(*gui, kWindow, kNameLabel),
                                              "Project Name");
                                })};
    // Copied, not moved, because the parameter is const.
    steps.insert(steps.end(), c.actions.begin(), c.actions.end());
    steps.push_back(ps::Check([&] {
        EXPECT_FALSE(platform::IsWindowOpen(*gui, kWindow));
        EXPECT_EQ(ctx.doc.projectName, c.projectName);
        EXPECT_EQ(ctx.doc.modified, c.modified);
        EXPECT_EQ(Title(), "Velorin Ruru - " + c.projectName);
        // The parentheses matter: + binds tighter than ?:, so without them the modified case would
        // compare with "[*] " alone and lose the path.
        EXPECT_EQ(Status(0), (c.modified ? "[*] " : "") + file);
    }));
    // Plain Exit is used here because some cases leave the document modified. Answering No
    // discards the change; the unmodified cases script no answer, as no question is expected.
    steps.push_back(Menu(item::Exit));
    if (c.modified)
        steps.push_back(ps::AnswerMessage(MessageAnswer::No));
    Run({file}, std::move(steps));
}

// An empty text is a valid name, giving the title "Velorin Ruru - " with nothing behind it. In
// "MainWindowIgnored" a New that got through would replace the document, so the name would not
// stay "Garden".
INSTANTIATE_TEST_SUITE_P(
    Answers, ProjectOptions,
    ::testing::Values(
        OptionsCase{"OkUnchangedStillModifies", {ps::ClickButton(kWindow, kOkButton)}, "Garden", true},
        OptionsCase{"OkTakesTheText",
                    {ps::TypeText(kWindow, kNameField, "Yard work"), ps::ClickButton(kWindow, kOkButton)},
                    "Yard work",
                    true},
        OptionsCase{"OkTakesAnEmptyText",
                    {ps::TypeText(kWindow, kNameField, ""), ps::ClickButton(kWindow, kOkButton)},
                    "",
                    true},
        OptionsCase{"Cancel",
                    {ps::TypeText(kWindow, kNameField, "Other"), ps::ClickButton(kWindow, kCancelButton)},
                    "Garden",
                    false},
        OptionsCase{"CloseBox",
                    {ps::TypeText(kWindow, kNameField, "Other"), ps::PressCloseBox(kWindow)},
                    "Garden",
                    false},
        OptionsCase{"MainWindowIgnored",
                    {ps::ChooseMenuItem(kMainWindow, item::New), ps::PressCloseBox(kMainWindow),
                     ps::ClickButton(kWindow, kCancelButton)},
                    "Garden",
                    false}),
    [](const auto& param) { return std::string(param.param.name); });

// Follows the new name through Ok and Save into the file.
TEST_F(AppTest, ProjectOptionsNameIsSaved)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "Garden", {"Home"}, FiveTasks());
    // ExitClean can follow directly because Save has cleared the modified mark that Ok set.
    Run({file}, {Menu(item::ProjectOptions), ps::TypeText(kWindow, kNameField, "Yard work"),
                 ps::ClickButton(kWindow, kOkButton), Menu(item::Save), ExitClean()});
    // Comparing all the bytes also shows that categories and tasks came through the renaming
    // unchanged.
    EXPECT_EQ(ReadFile(file), TodoFileBytes("Yard work", {"Home"}, FiveTasks()));
}

// The name is cleaned when Ok takes it, not first on saving: the title already shows the single
// line before Save runs.
TEST_F(AppTest, ProjectNameWithALineBreakIsSavedOnOneLine)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "Garden", {"Home"}, FiveTasks());
    // The pair "\r\n" counts as one break and gives one space, so "Yard\r\nwork" becomes "Yard
    // work", not a name with two spaces.
    Run({file},
        {Menu(item::ProjectOptions), ps::TypeText(kWindow, kNameField, "Yard\r\nwork"),
         ps::ClickButton(kWindow, kOkButton),
         ps::Check([&] { EXPECT_EQ(Title(), "Velorin Ruru - Yard work"); }), Menu(item::Save), ExitClean()});
    EXPECT_EQ(ReadFile(file), TodoFileBytes("Yard work", {"Home"}, FiveTasks()));
}

} // namespace
} // namespace ruru::testing
