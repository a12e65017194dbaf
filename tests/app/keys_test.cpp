// The keys of the menu commands against the menus, where they reach and where not, and the
// find field: what it finds, what the status counts, and Esc.
#include "dialogs/project_options.h"
#include "tests/app/app_fixture.h"
#include "view/shortcuts.h"

#include <fstream>
#include <set>

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

// Walks the menu tree depth first and appends the number of every item in menu order; entries of
// other kinds are passed over. It adds to the vector without clearing it, which is what lets the
// recursion gather all submenus into one list.
void CollectItems(const std::vector<platform::MenuEntry>& entries, std::vector<int>& items)
{
    for (const platform::MenuEntry& entry : entries) {
        if (entry.kind == platform::MenuEntry::Kind::Submenu)
            CollectItems(entry.entries, items);
        else if (entry.kind == platform::MenuEntry::Kind::Item)
            items.push_back(entry.item);
    }
}

class Keys : public AppTest {
protected:
    // The list is on disk before a test body starts, so a test can hand its path straight to Run,
    // or write other tasks over it first.
    Keys() { file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, FiveTasks()); }
    std::string file;
};

TEST_F(Keys, EveryMenuCommandHasItsOwnKeyShownAndListed)
{
    std::vector<int> items;
    // The numbers come from the menu's description, not from the running window, so they can be
    // gathered before Run.
    CollectItems(MenuBarEntries(), items);
    Run({file}, {ps::Check([&] {
                     std::set<std::string> keys;
                     // An item without a key fails the first check, and two items sharing one fail
                     // the second, as inserting a key already in the set reports false.
                     for (const int number : items) {
                         const std::string shown = platform::MenuItemShortcut(*gui, kMainWindow, number);
                         EXPECT_FALSE(shown.empty()) << "item " << number << " has no key";
                         EXPECT_TRUE(keys.insert(shown).second) << shown << " is used twice";
                     }
                     // The checks above make the set as large as the number of items. A key in the
                     // table that no item shows would make the table one larger than the set.
                     EXPECT_EQ(keys.size(), Shortcuts().size()) << "a key of the table is on no menu item";
                 }),
                 Menu(item::KeyboardShortcuts), ps::AnswerMessage(MessageAnswer::Ok, "Keyboard Shortcuts"),
                 ps::Check([&] {
                     const std::string listed = script.messages().back().second;
                     // Lines are counted by the breaks between them, so three items would give two
                     // breaks plus one. The count therefore also fails if the text ends in a line
                     // break.
                     EXPECT_EQ(static_cast<std::size_t>(std::count(listed.begin(), listed.end(), '\n')) + 1,
                               items.size());
                     // Looking for the line break as well pins the end of the key: a longer key
                     // starting the same way would not match.
                     EXPECT_NE(listed.find("File > Save As...: Ctrl+Shift+S\n"), std::string::npos) << listed;
                     EXPECT_NE(listed.find("Project > Tasks > Delete Task: Del (in the task list)\n"),
                               std::string::npos)
                         << listed;
                 }),
                 ExitClean()});
}

TEST_F(Keys, ReachTheMainWindowAndTheListOnly)
{
    // The steps build on each other: the task completed here must still be completed after Space
    // goes to the find field, and the whole list must be back before row 0 is selected again.
    Run({file},
        {ps::SelectRow(kMainWindow, kTaskList, 1), ps::PressShortcut(kMainWindow, "Space"),
         ps::Check([&] { EXPECT_EQ(ctx.doc.tasks[1].completed, 1); }),
         // In the find field Space is a letter, and Delete deletes letters.
         ps::PressShortcut(kMainWindow, "Ctrl+F"), ps::PressShortcut(kMainWindow, "Space"),
         ps::PressShortcut(kMainWindow, "Del"), ps::Check([&] {
             // Space reaching the task list a second time would have flipped this back to 0. Del
             // reaching it would have brought up a question at this point, where the script
             // answers none.
             EXPECT_EQ(ctx.doc.tasks[1].completed, 1);
             // Space put in one character; Del found nothing after the cursor to remove, so
             // exactly that one space is left.
             EXPECT_EQ(platform::ControlText(*gui, kMainWindow, kFindField), " ");
         }),
         ps::PressShortcut(kMainWindow, "Escape"),
         ps::WaitUntil([&] { return !ctx.find.running && ctx.find.shownText.empty(); },
                       "the whole list shown"),
         ps::SelectRow(kMainWindow, kTaskList, 0), ps::PressShortcut(kMainWindow, "Del"),
         ps::AnswerMessage(MessageAnswer::No, "Delete Task", "Delete Paint door?"),
         ps::PressShortcut(kMainWindow, "Ctrl+Shift+D"), ps::Check([&] {
             // All five tasks are still here because the deletion was answered with No. Paint
             // door, which was row 0 when Del was pressed, is third after Ctrl+Shift+D.
             EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Write report", "Review budget", "Paint door",
                                                             "Call plumber", "Buy stamps"}));
         }),
         ps::PressShortcut(kMainWindow, "F1"), ps::Check([&] { EXPECT_EQ(script.launches().size(), 1u); }),
         // A dialog keeps its own keys: Exit's key does nothing there.
         ps::PressShortcut(kMainWindow, "Alt+Return"), ps::PressShortcut(project_options::kWindow, "Ctrl+Q"),
         ps::Check([&] {
             // The same Ctrl+Q sent to the main window after Cancel does bring up the question on
             // leaving, so it is the open dialog that holds the key back here.
             EXPECT_TRUE(platform::IsWindowOpen(*gui, project_options::kWindow));
             EXPECT_FALSE(ctx.quit);
         }),
         ps::ClickButton(project_options::kWindow, project_options::kCancelButton),
         ps::PressShortcut(kMainWindow, "Ctrl+Q"), ps::AnswerMessage(MessageAnswer::No)});
}

struct FindCase {
    // Becomes the last part of the test's name, so GoogleTest needs it unique and made of letters,
    // digits and underscores.
    const char* name;
    int category; // entry of the View box: 0 All, 1 Home, 2 Work
    std::string typed;
    // The expected rows in list order; their number is also what the status must count.
    std::vector<std::string> shown;
};

class Find : public AppTest, public ::testing::WithParamInterface<FindCase> {};

// Five tasks whose titles and notes differ in letter case and in letters beyond ASCII. Two can be
// found by a word that stands only in their note, so a search limited to titles would miss them.
std::vector<Task> FindTasks()
{
    std::vector<Task> tasks{MakeTask("Paint door", "Home"), MakeTask("Write REPORT", "Work"),
                            MakeTask("Call plumber", "Home"), MakeTask("Éclair order", "Work"),
                            MakeTask("Buy stamps", "")};
    // STRASSE matches this only when folding turns the one letter ß into the two letters ss;
    // changing case letter by letter would leave them different.
    tasks[1].notes = "Straße fegen";
    tasks[2].notes = "about the LEAK";
    return tasks;
}

TEST_P(Find, ShowsTheMatchingTasksOfTheCategory)
{
    const FindCase& c = GetParam();
    const std::string list = WriteTodoFile(folder.Projects() + "f.vlr", "F", {"Home", "Work"}, FindTasks());
    // Waiting for the search to stop is not enough, as none may have begun yet right after typing.
    // Comparing the shown text as well makes sure the rows belong to what was typed.
    const auto settled = [&] { return !ctx.find.running && ctx.find.shownText == c.typed; };
    // The category is chosen before typing, so the search has to respect it. Typing A with Home
    // shows Paint door and Call plumber, but not Éclair order, Write REPORT (by its note) or Buy
    // stamps, which hold the letter too but are not in Home.
    Run({list}, {ps::ChooseEntry(kMainWindow, kCategoryBox, c.category),
                 ps::TypeText(kMainWindow, kFindField, c.typed), ps::WaitUntil(settled, "the search done"),
                 ps::Check([&] {
                     EXPECT_EQ(RowTexts(), c.shown);
                     // The first number counts the rows shown, the second the whole list whatever
                     // the category or search: WithinCategory gives 2 / 5, Nothing gives 0 / 5.
                     EXPECT_EQ(Status(1), "Tasks : " + std::to_string(c.shown.size()) + " / 5");
                 }),
                 // A rebuild (here a sort) keeps what the field finds.
                 Menu(item::SortTasksAscending), ps::Check([&] { EXPECT_EQ(Rows(), c.shown.size()); }),
                 Menu(item::Exit), ps::AnswerMessage(MessageAnswer::No)});
}

INSTANTIATE_TEST_SUITE_P(Cases, Find,
                         ::testing::Values(FindCase{"Text", 0, "door", {"Paint door"}},
                                           FindCase{"LetterCase", 0, "report", {"Write REPORT"}},
                                           FindCase{"NoteWithFullFolding", 0, "STRASSE", {"Write REPORT"}},
                                           FindCase{"NonAsciiLetters", 0, "éCLAIR", {"Éclair order"}},
                                           FindCase{"Note", 0, "leak", {"Call plumber"}},
                                           FindCase{"WithinCategory", 1, "A", {"Paint door", "Call plumber"}},
                                           FindCase{"Nothing", 2, "zzz", {}},
                                           FindCase{"EmptyIsTheWholeList",
                                                    0,
                                                    "",
                                                    {"Paint door", "Write REPORT", "Call plumber",
                                                     "Éclair order", "Buy stamps"}}),
                         [](const ::testing::TestParamInfo<FindCase>& param) { return param.param.name; });

// Each text typed narrows the last search or widens it again; the rows are always those a
// search of the whole list finds.
class FindKeyByKey : public AppTest {};

TEST_F(FindKeyByKey, NarrowsAndWidensAgain)
{
    const std::string list = WriteTodoFile(folder.Projects() + "f.vlr", "F", {"Home", "Work"}, FindTasks());
    // Call plumber has no o in its title; it is here because of the word about in its note. That
    // note has no "or", so the task drops out of the next list.
    const std::vector<std::string> withO{"Paint door", "Write REPORT", "Call plumber", "Éclair order"};
    const std::vector<std::string> withOr{"Paint door", "Write REPORT", "Éclair order"};
    // Each entry is the whole text of the field after a change, with the rows it must give. Going
    // from ordx back to or must bring back three rows from none, and do is no continuation of o,
    // so the rows for o cannot simply be kept. O finds what o does, while Ö finds nothing, so the
    // accent counts.
    const std::vector<std::pair<std::string, std::vector<std::string>>> typing{
        {"o", withO},
        {"or", withOr},
        {"ord", {"Éclair order"}},
        {"ordx", {}},
        {"or", withOr}, // letters deleted
        {"o", withO},
        {"do", {"Paint door"}}, // typed in front
        {"O", withO},
        {"Ö", {}},
        {"", {"Paint door", "Write REPORT", "Call plumber", "Éclair order", "Buy stamps"}}};
    std::vector<ps::Step> steps;
    for (const auto& key : typing) {
        // The steps run only later, inside Run, when this pass of the loop is over; they hold
        // copies of the text and the rows for that reason.
        const std::string text = key.first;
        steps.push_back(ps::TypeText(kMainWindow, kFindField, text));
        steps.push_back(ps::WaitUntil(
            [this, text] { return !ctx.find.running && ctx.find.shownText == text; }, "the search done"));
        steps.push_back(ps::Check([this, text, rows = key.second] { EXPECT_EQ(RowTexts(), rows) << text; }));
    }
    steps.push_back(ExitClean());
    Run({list}, std::move(steps));
}

// A search after the list changed looks at the whole list again: here the first task found is
// deleted and Undo puts it back, and the next key must find it and those after it.
TEST_F(FindKeyByKey, NarrowsNoLongerOnceTheListChanged)
{
    const std::string list = WriteTodoFile(folder.Projects() + "f.vlr", "F", {"Home", "Work"}, FindTasks());
    // Keeps only the pointer until the step runs, so it must be given text that lives that long,
    // such as the literals below.
    const auto settled = [this](const char* text) {
        return ps::WaitUntil([this, text] { return !ctx.find.running && ctx.find.shownText == text; },
                             "the search done");
    };
    // Row 0 counts among the four rows found for o, and that is Paint door.
    Run({list},
        {ps::TypeText(kMainWindow, kFindField, "o"), settled("o"), ps::SelectRow(kMainWindow, kTaskList, 0),
         Menu(item::DeleteTask), ps::AnswerMessage(MessageAnswer::Yes, "Delete Task"), ps::Check([&] {
             // The search still applies after the deletion: Buy stamps, which has no o, stays
             // hidden.
             EXPECT_EQ(RowTexts(),
                       (std::vector<std::string>{"Write REPORT", "Call plumber", "Éclair order"}));
         }),
         Menu(item::Undo), ps::TypeText(kMainWindow, kFindField, "or"), settled("or"), ps::Check([&] {
             // Narrowing the three rows left after the deletion would miss Paint door.
             EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Paint door", "Write REPORT", "Éclair order"}));
         }),
         ExitClean()});
}

TEST_F(Keys, FindFieldIsFocusedByItsKeyAndEmptiedByEsc)
{
    // TypeKeys names no control, so the letters land in the find field only if Ctrl+F put the
    // focus there.
    Run({file},
        {ps::PressShortcut(kMainWindow, "Ctrl+F"), ps::TypeKeys(kMainWindow, "WORK"),
         ps::WaitUntil([&] { return !ctx.find.running && ctx.find.shownText == "WORK"; }, "the search done"),
         ps::Check([&] {
             // Work is one of the file's categories, yet typing it finds nothing: the search does
             // not look at category names.
             EXPECT_EQ(RowTexts(), std::vector<std::string>{});
             EXPECT_EQ(Status(1), "Tasks : 0 / 5");
         }),
         ps::PressKey(kMainWindow, ps::Step::Key::Escape),
         ps::WaitUntil([&] { return !ctx.find.running && ctx.find.shownText.empty(); },
                       "the whole list shown"),
         ps::Check([&] {
             EXPECT_EQ(platform::ControlText(*gui, kMainWindow, kFindField), "");
             EXPECT_EQ(Rows(), 5);
         }),
         ExitClean()});
}

} // namespace
} // namespace ruru::testing

namespace ruru::testing {
namespace {

// Takes over the list file that Keys writes; the tests here select several rows and run one
// command on them all.
class SeveralRows : public Keys {};

TEST_F(SeveralRows, DeleteAsksOnceForTheTasksAndOnceForTheirFiles)
{
    // The files belong to tasks 1 and 3, the rows selected below, so both deleted tasks bring a
    // file along.
    std::vector<Task> tasks = FiveTasks();
    tasks[1].externalFile = "w.txt";
    tasks[3].externalFile = "r.txt";
    for (const char* name : {"w.txt", "r.txt"})
        std::ofstream(folder.root / name) << "attached";
    // Replaces the list written by the fixture, which has to happen before Run loads it.
    file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, tasks);
    ctx.userFolders.dataHome = folder.Path() + "share/"; // the files go to the test's own trash
    // The order of the answers is part of the test: first one question for both tasks, then one
    // naming both files.
    Run({file},
        {ps::SelectRow(kMainWindow, kTaskList, 1), ps::SelectRowWith(kMainWindow, kTaskList, 3, "Ctrl"),
         Menu(item::DeleteTask), ps::AnswerMessage(MessageAnswer::Yes, "Delete Task", "Delete 2 tasks?"),
         ps::AnswerMessage(MessageAnswer::Yes, "Delete External File",
                           "Also delete the external files of 2 tasks\n\rw.txt\n\rr.txt"),
         ps::Check([&] { EXPECT_EQ(Status(1), "Tasks : 3 / 3"); }), ps::PressShortcut(kMainWindow, "Ctrl+S"),
         ExitClean()});
    // Tasks 0, 2 and 4 remain in their old order, and both categories stay in the file.
    EXPECT_EQ(ReadFile(file), TodoFileBytes("A", {"Home", "Work"}, {tasks[0], tasks[2], tasks[4]}));
    EXPECT_FALSE(std::filesystem::exists(folder.root / "w.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder.root / "r.txt"));
    // Yes moves the files to the trash folder under dataHome rather than erasing them.
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "share/Trash/files/w.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() + "share/Trash/files/r.txt"));
}

TEST_F(SeveralRows, ToggleFlipsEachAndKeepsTheRowsSelected)
{
    // The same tasks the fixture wrote to the file, kept to work out the expected bytes.
    std::vector<Task> tasks = FiveTasks();
    Run({file},
        {ps::SelectRow(kMainWindow, kTaskList, 0), ps::SelectRowWith(kMainWindow, kTaskList, 2, "Shift"),
         ps::PressShortcut(kMainWindow, "Space"), ps::Check([&] {
             EXPECT_EQ(platform::SelectedListRows(*gui, kMainWindow, kTaskList), (std::vector<int>{0, 1, 2}));
             // Row 2 was completed and now shows No, while row 1 starts out not completed. The
             // selection is mixed, so setting all rows to one value would fail.
             EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 2, 4), "No");
         }),
         ps::PressShortcut(kMainWindow, "Ctrl+S"), ExitClean()});
    // The same flip done by hand on rows 0 to 2; tasks 3 and 4 must be saved as they were.
    for (const int at : {0, 1, 2})
        tasks[static_cast<std::size_t>(at)].completed =
            tasks[static_cast<std::size_t>(at)].completed == 1 ? 0 : 1;
    EXPECT_EQ(ReadFile(file), TodoFileBytes("A", {"Home", "Work"}, tasks));
}

} // namespace
} // namespace ruru::testing
