// Import Folder through the real program and a scripted person, on trees made per test: the
// window's choices and rules, the preview, what an import adds to the list and to the saved
// file, and the trees that must not hang, lose data or break the save.
#include "dialogs/import_folder.h"
#include "tests/app/app_fixture.h"
#include "tests/storage/file_tree.h"
#include "tests/storage/temp_folder.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace ruru::testing {
namespace {

namespace fs = std::filesystem;
using platform::MessageAnswer;

using namespace import_folder;

// Title expected of the message on exit in the tests that leave an import unsaved and answer No.
constexpr const char* kSavePrompt = "Save Changes?";

// Files of a tree in the order the file system lists them, each folder's entries where the
// folder is met: the order of the preview and of the imported tasks.
std::vector<fs::path> FilesInWalkOrder(const fs::path& root, bool recursive)
{
    // The order of a directory listing is up to the file system, so the tests compute the expected
    // order from the same tree instead of writing it down. That needs the tree to be unchanged
    // between this walk and the dialog's.
    std::vector<fs::path> files;
    if (recursive) {
        // The recursive iterator goes into a folder right after naming it and, by default, does
        // not follow links to folders.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
            if (!entry.is_directory())
                files.push_back(entry.path());
    } else {
        for (const fs::directory_entry& entry : fs::directory_iterator(root))
            if (!entry.is_directory())
                files.push_back(entry.path());
    }
    return files;
}

// The fields of an imported task that vary between the tests, as text, just as they stand in the
// file. The defaults are those of an import with untouched choices: priority "1" and not
// completed.
struct SavedTask {
    std::string text;
    std::string category;
    std::string priority = "1";
    std::string completed = "0";
    std::string externalFile;
};

// Builds the whole expected file, so that a test compares bytes and also notices a stray line or a
// wrong line end. The project name is fixed to "Unnamed", which fits documents started without a
// file.
std::string SavedFile(const std::vector<std::string>& categories, const std::vector<SavedTask>& tasks)
{
    std::string bytes = "ruru v0.1\r\nUnnamed\r\n" + std::to_string(categories.size()) + "\r\n";
    for (const std::string& name : categories)
        bytes += name + "\r\n";
    bytes += std::to_string(tasks.size()) + "\r\n";
    // Seven lines per task. A file a.txt at the root of the tree gives a.txt, /, an empty line, 1,
    // 0, its full path and 0.
    for (const SavedTask& task : tasks)
        bytes += task.text + "\r\n" + task.category + "\r\n\r\n" + task.priority + "\r\n" + task.completed +
                 "\r\n" + task.externalFile + "\r\n0\r\n";
    return bytes;
}

// Adds to the application fixture a folder tree to import from, kept apart from the folder that
// holds the to-do files, so that saved lists do not turn up among the imported files.
class ImportFolderTest : public AppTest {
protected:
    // The root with its closing slash, the form in which the dialog shows a folder.
    std::string Root() const { return tree.Slash(); }
    std::vector<std::string> Entries(int control) const
    {
        std::vector<std::string> entries;
        for (int index = 0; index < platform::EntryCount(*gui, kWindow, control); ++index)
            entries.push_back(platform::EntryText(*gui, kWindow, control, index));
        return entries;
    }
    bool Enabled(int control) const { return platform::IsControlEnabled(*gui, kWindow, control); }
    bool Open() const { return platform::IsWindowOpen(*gui, kWindow); }
    // Every control at its place; a drop-down's height includes its open list.
    void ExpectLayout() const
    {
        using Place = std::array<int, 5>; // control, x, y, width, height
        // The first number names the control, so a comparison of whole arrays that fails also
        // prints which control is misplaced.
        const Place places[] = {
            {kOk, 200, 330, 90, 20},
            {kCancel, 300, 330, 90, 20},
            {kBrowse, 10, 10, 100, 20},
            {kFolderField, 10, 40, 380, 20},
            {kPreviewList, 10, 60, 380, 200},
            {kMarkCompleted, 10, 260, 150, 20},
            {kCategoryChoice, 90, 280, 200, 100},
            {kAddCategoryButton, 300, 280, 90, 20},
            {kCategoryLabel, 0, 283, 80, 20},
            {kPriorityChoice, 90, 300, 100, 100},
            {kPriorityLabel, 0, 303, 80, 20},
            {kIncludeSubfolders, 200, 260, 150, 20},
        };
        for (const Place& place : places) {
            const platform::Rect rect = platform::ControlRect(*gui, kWindow, place[0]);
            EXPECT_EQ((Place{place[0], rect.x, rect.y, rect.width, rect.height}), place);
        }
    }

    // Opens the dialog and chooses the tree through "Browse...".
    std::vector<ps::Step> ChooseTree() const
    {
        // The answer follows the click that asks for it. After these steps the dialog is open with
        // the tree in its folder field and the preview filled, so a test can add its own choices
        // or go on to Ok.
        return {Menu(item::ImportFolder), ps::ClickButton(kWindow, kBrowse), ps::AnswerFolder(Root())};
    }
    // The SavedTask of a file of the tree imported with subfolders and default choices.
    SavedTask Imported(const fs::path& file) const
    {
        // The category is the file's folder seen from the root, with a slash at both ends. With
        // the root /tmp/t/ the cut is at 6, the position of its last slash: /tmp/t/Sub/b.txt gives
        // /Sub/, and a file directly in the root gives /.
        const std::string holder = file.parent_path().string() + "/";
        return {.text = file.filename().string(),
                .category = holder.substr(tree.Slash().size() - 1),
                .externalFile = file.string()};
    }
    // Saved lists go into the projects folder and not into the tree, where the next import would
    // pick them up.
    std::string SaveAs(const std::string& name) const { return folder.Projects() + name; }

    test::TempFolder tree;
};

TEST_F(ImportFolderTest, OpensOnTheDocumentsFolderWithTheDefaultChoices)
{
    Task inHome = MakeTask("Paint door", "Home");
    // "Home" is listed twice on purpose, to show which of two equal names the dialog selects.
    const std::string file =
        WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work", "Home"}, {inHome});
    // The row category is set before the dialog opens, because the dialog takes its first
    // selection from it.
    Run({file}, {ps::Check([&] { ctx.doc.rowCategory = "Home"; }), Menu(item::ImportFolder), ps::Check([&] {
                     EXPECT_EQ(platform::WindowTitle(*gui, kWindow), "Import Folder");
                     EXPECT_EQ(platform::InnerSize(*gui, kWindow).width, 400);
                     EXPECT_EQ(platform::InnerSize(*gui, kWindow).height, 360);
                     ExpectLayout();
                     EXPECT_TRUE(platform::IsTopmost(*gui, kWindow));
                     // The folder of the opened to-do file is proposed, but its files are not
                     // listed: the preview is still empty until a folder has been chosen with
                     // Browse.
                     EXPECT_EQ(platform::ControlText(*gui, kWindow, kFolderField), folder.Projects());
                     EXPECT_TRUE(Entries(kPreviewList).empty());
                     EXPECT_EQ(Entries(kCategoryChoice), (std::vector<std::string>{"Home", "Work", "Home"}));
                     EXPECT_EQ(platform::SelectedEntry(*gui, kWindow, kCategoryChoice), 2)
                         << "the last \"Home\"";
                     EXPECT_EQ(Entries(kPriorityChoice), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
                     EXPECT_EQ(platform::SelectedEntryText(*gui, kWindow, kPriorityChoice), "1");
                     EXPECT_FALSE(platform::IsChecked(*gui, kWindow, kMarkCompleted));
                     EXPECT_TRUE(platform::IsChecked(*gui, kWindow, kIncludeSubfolders));
                     // With subfolders included, the categories come from the folder names, so the
                     // controls for choosing one are disabled. Clearing the box enables them and
                     // setting it again disables them, as the next steps check.
                     for (const int control : {kCategoryChoice, kAddCategoryButton, kCategoryLabel})
                         EXPECT_FALSE(Enabled(control)) << control;
                 }),
                 ps::SetCheck(kWindow, kIncludeSubfolders, false), ps::Check([&] {
                     for (const int control : {kCategoryChoice, kAddCategoryButton, kCategoryLabel})
                         EXPECT_TRUE(Enabled(control)) << control;
                 }),
                 ps::SetCheck(kWindow, kIncludeSubfolders, true),
                 ps::Check([&] { EXPECT_FALSE(Enabled(kCategoryChoice)); }),
                 // The main window does not react while the dialog is open.
                 Menu(item::New), ps::Check([&] {
                     // Had New got through to the main window, the one task from the file would be
                     // gone.
                     EXPECT_TRUE(Open());
                     EXPECT_EQ(ctx.doc.tasks.Count(), 1U);
                 }),
                 ps::PressCloseBox(kWindow), ps::Check([&] {
                     EXPECT_FALSE(Open());
                     // Opening the dialog, switching its check box and closing it must not count
                     // as a change to the document.
                     EXPECT_FALSE(ctx.doc.modified);
                     EXPECT_EQ(ctx.doc.tasks.Count(), 1U);
                 }),
                 ExitClean()});
}

TEST_F(ImportFolderTest, WithoutADocumentFileItStartsOnTheProgramFolder)
{
    Run({}, {Menu(item::ImportFolder), ps::Check([&] {
                 // With no to-do file there is no document folder to propose, and with no
                 // categories the selection is -1.
                 EXPECT_EQ(platform::ControlText(*gui, kWindow, kFolderField), folder.Path());
                 EXPECT_EQ(platform::SelectedEntry(*gui, kWindow, kCategoryChoice), -1);
             }),
             ps::ClickButton(kWindow, kCancel), ExitClean()});
}

TEST_F(ImportFolderTest, PreviewListsTheFilesOfTheTreeOrOfTheFolderAlone)
{
    // A trailing slash makes a folder without files. The tree thus holds four files on three
    // levels, and "Empty" must add no line to the preview.
    test::MakeTree(tree.path, {"a.txt", "Sub/b.txt", "Sub/Deep/c.txt", "Empty/", "z.txt"});
    // The preview shows bare file names, so the expected paths are cut down to their last part.
    const auto names = [](const std::vector<fs::path>& files) {
        std::vector<std::string> result;
        for (const fs::path& file : files)
            result.push_back(file.filename().string());
        return result;
    };
    std::vector<ps::Step> steps = ChooseTree();
    steps.insert(steps.end(),
                 {ps::Check([&] {
                      // Checked against the walk of the same tree when the step runs, including
                      // the order of the entries.
                      EXPECT_EQ(platform::ControlText(*gui, kWindow, kFolderField), Root());
                      EXPECT_EQ(Entries(kPreviewList), names(FilesInWalkOrder(tree.path, true)));
                  }),
                  // A cancelled browser keeps the folder and its preview.
                  ps::ClickButton(kWindow, kBrowse), ps::AnswerFolder(""), ps::Check([&] {
                      EXPECT_EQ(platform::ControlText(*gui, kWindow, kFolderField), Root());
                      // a.txt, b.txt, c.txt and z.txt are still listed: the empty answer stands
                      // for a cancelled browser and must not clear them.
                      EXPECT_EQ(Entries(kPreviewList).size(), 4U);
                  }),
                  ps::SetCheck(kWindow, kIncludeSubfolders, false), ps::ClickButton(kWindow, kBrowse),
                  ps::AnswerFolder(tree.path.string()), ps::Check([&] {
                      // This time the browser answers without a closing slash, and the field has
                      // to show the folder with one all the same.
                      EXPECT_EQ(platform::ControlText(*gui, kWindow, kFolderField), Root());
                      // Without subfolders the files directly in the root remain, a.txt and z.txt.
                      EXPECT_EQ(Entries(kPreviewList), names(FilesInWalkOrder(tree.path, false)));
                  }),
                  ps::ClickButton(kWindow, kCancel), ps::Check([&] {
                      // Filling the preview must not touch the document; tasks are added on Ok,
                      // which was not pressed here.
                      EXPECT_TRUE(ctx.doc.tasks.Empty());
                      EXPECT_FALSE(ctx.doc.modified);
                  }),
                  ExitClean()});
    Run({}, std::move(steps));
}

// Two imports of the same tree, then one after a file was added: each saved as a whole file.
TEST_F(ImportFolderTest, ImportsTheTreeOnceAndThenOnlyNewFiles)
{
    test::MakeTree(tree.path, {"a.txt", "Sub/b.txt"});
    // Expected tasks in walk order. The vector is used again while the steps run, when the third
    // import appends to it.
    std::vector<SavedTask> tasks;
    for (const fs::path& file : FilesInWalkOrder(tree.path, true))
        tasks.push_back(Imported(file));
    // Built before Run as a copy, so appending to the tasks later does not change it. Both the
    // first and the second save are compared with it.
    const std::string first = SavedFile({"/", "/Sub/"}, tasks);

    std::vector<ps::Step> steps = ChooseTree();
    steps.insert(steps.end(),
                 {ps::ClickButton(kWindow, kOk), ps::Check([&] {
                      EXPECT_FALSE(Open());
                      EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"All", "/", "/Sub/"}));
                      // The leading [*] marks a modified document, here one that has no name yet.
                      EXPECT_EQ(Status(0), "[*] Unnamed");
                      EXPECT_EQ(Status(1), "Tasks : 2 / 2");
                  }),
                  Menu(item::SaveAs), ps::AnswerSaveFile(SaveAs("one.vlr")),
                  ps::Check([&] { EXPECT_EQ(ReadFile(SaveAs("one.vlr")), first); })});
    // Kept const and copied in twice, since the same three steps open the dialog for the second
    // and the third import.
    const std::vector<ps::Step> again = ChooseTree();
    steps.insert(steps.end(), again.begin(), again.end());
    steps.insert(steps.end(), {ps::ClickButton(kWindow, kOk), ps::Check([&] {
                                   // The files were known already, so the count stays at 2, yet Ok
                                   // still marks the document modified.
                                   EXPECT_TRUE(ctx.doc.modified) << "set even when nothing was added";
                                   EXPECT_EQ(Status(1), "Tasks : 2 / 2");
                                   // Made after the second import and before the third. The second
                                   // save must therefore still equal the first, while the third
                                   // import finds one new file.
                                   test::MakeTree(tree.path, {"Sub/new.txt"});
                               }),
                               Menu(item::SaveAs), ps::AnswerSaveFile(SaveAs("two.vlr")),
                               ps::Check([&] { EXPECT_EQ(ReadFile(SaveAs("two.vlr")), first); })});
    steps.insert(steps.end(), again.begin(), again.end());
    steps.insert(steps.end(), {ps::ClickButton(kWindow, kOk), Menu(item::SaveAs),
                               ps::AnswerSaveFile(SaveAs("three.vlr")), ps::Check([&] {
                                   // The new task goes to the end, whatever its place in the walk,
                                   // because the files imported earlier are skipped and keep their
                                   // order. Its category /Sub/ exists already and is not listed a
                                   // second time.
                                   tasks.push_back(Imported(tree.path / "Sub/new.txt"));
                                   EXPECT_EQ(ReadFile(SaveAs("three.vlr")), SavedFile({"/", "/Sub/"}, tasks));
                               }),
                               ExitClean()});
    Run({}, std::move(steps));
}

TEST_F(ImportFolderTest, WithoutSubfoldersTheChosenCategoryPriorityAndCompletion)
{
    test::MakeTree(tree.path, {"a.txt", "Sub/b.txt"});
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, {});
    // The choices are made before Browse, so the test also shows that choosing a folder does not
    // reset them. Category entry 1 is "Work" and priority entry 2 is "3".
    Run({file}, {Menu(item::ImportFolder), ps::SetCheck(kWindow, kIncludeSubfolders, false),
                 ps::ChooseEntry(kWindow, kCategoryChoice, 1), ps::ChooseEntry(kWindow, kPriorityChoice, 2),
                 ps::SetCheck(kWindow, kMarkCompleted, true), ps::ClickButton(kWindow, kBrowse),
                 ps::AnswerFolder(Root()), ps::ClickButton(kWindow, kOk), ps::Check([&] {
                     // The chosen category is used as it is: no category is made from a folder
                     // name when subfolders are left out.
                     EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"All", "Home", "Work"}));
                     // Sub/b.txt must not appear, as its folder is not entered.
                     EXPECT_EQ(RowTexts(), std::vector<std::string>{"a.txt"});
                     EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 0, 1), "Work");
                     EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 0, 2), "3");
                     EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 0, 4), "Yes");
                     EXPECT_EQ(platform::ListCellText(*gui, kMainWindow, kTaskList, 0, 5), Root() + "a.txt");
                 }),
                 Menu(item::Save), ExitClean()});
    // Written out by hand, because SavedFile fixes the project name and this list is called "A".
    // After the count 1 come the task's seven lines, with "3" for the chosen priority and "1" for
    // completed.
    const std::string expected = "ruru v0.1\r\nA\r\n2\r\nHome\r\nWork\r\n1\r\n"
                                 "a.txt\r\nWork\r\n\r\n3\r\n1\r\n" +
                                 Root() + "a.txt\r\n0\r\n";
    // Save writes back to the file the list was opened from, so no file name is asked for.
    EXPECT_EQ(ReadFile(file), expected);
}

TEST_F(ImportFolderTest, ALinkBackIntoTheTreeEnds)
{
    test::MakeTree(tree.path, {"a.txt", "Sub/b.txt"});
    // One link leads from inside the tree back to its root and the other from a folder to itself.
    // A walk that followed them without a check would go on through Sub/up/Sub/up and
    // Sub/self/self.
    fs::create_directory_symlink(tree.path, tree.path / "Sub/up");
    fs::create_directory_symlink(tree.path / "Sub", tree.path / "Sub/self");
    std::vector<ps::Step> steps = ChooseTree();
    steps.insert(steps.end(),
                 {ps::ClickButton(kWindow, kOk), ps::Check([&] {
                      // The two real files are imported once each; reaching them again through a
                      // link would raise the count.
                      EXPECT_EQ(Status(1), "Tasks : 2 / 2");
                      // The links must not become categories such as /Sub/up/ either.
                      EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"All", "/", "/Sub/"}));
                  }),
                  Menu(item::Exit), ps::AnswerMessage(MessageAnswer::No, kSavePrompt)});
    Run({}, std::move(steps));
}

TEST_F(ImportFolderTest, ANameWithALineBreakIsLeftOutAndNamed)
{
    // File names may hold a line break here, but a to-do file stores one value per line, so such a
    // name would shift the lines that follow it.
    test::MakeTree(tree.path, {"ok.txt", "two\nlines.txt"});
    std::vector<ps::Step> steps = ChooseTree();
    steps.insert(steps.end(),
                 {ps::Check([&] { EXPECT_EQ(Entries(kPreviewList), std::vector<std::string>{"ok.txt"}); }),
                  ps::ClickButton(kWindow, kOk),
                  ps::AnswerMessage(MessageAnswer::Ok, "Import Folder",
                                    "1 file could not be imported:\n\ra name in its path holds a line break, "
                                    "which a to-do file cannot store."),
                  ps::Check([&] { EXPECT_EQ(RowTexts(), std::vector<std::string>{"ok.txt"}); }),
                  // The list stays storable.
                  Menu(item::SaveAs), ps::AnswerSaveFile(SaveAs("b.vlr")), ps::Check([&] {
                      // The saved list holds the one remaining file and the root's category, byte
                      // for byte, so nothing of the refused name has reached it.
                      EXPECT_EQ(ReadFile(SaveAs("b.vlr")),
                                SavedFile({"/"}, {Imported(tree.path / "ok.txt")}));
                  }),
                  ExitClean()});
    Run({}, std::move(steps));
}

TEST_F(ImportFolderTest, AnUnreadableFolderAddsItsCategoryAndNothingElse)
{
    test::MakeTree(tree.path, {"a.txt", "Locked/secret.txt"});
    test::UnreadableFolder locked(tree.path / "Locked");
    // A process with enough rights reads the folder in spite of its permission bits. The test then
    // has nothing to show, and GTEST_SKIP returns before the import is run.
    if (!locked.Made())
        GTEST_SKIP() << "this process reads folders whatever their permission bits say";
    std::vector<ps::Step> steps = ChooseTree();
    steps.insert(steps.end(),
                 {ps::ClickButton(kWindow, kOk), ps::Check([&] {
                      EXPECT_EQ(RowTexts(), std::vector<std::string>{"a.txt"});
                      // The category comes from the folder's own name, which its parent lists, so
                      // it is added although the contents cannot be read.
                      EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"All", "/", "/Locked/"}));
                      // A folder that cannot be read is passed over without a message, unlike a
                      // name with a line break.
                      EXPECT_TRUE(script.messages().empty());
                  }),
                  Menu(item::Exit), ps::AnswerMessage(MessageAnswer::No, kSavePrompt)});
    Run({}, std::move(steps));
}

TEST_F(ImportFolderTest, CancelAfterAddCategoryKeepsTheCategoryAndImportsNothing)
{
    test::MakeTree(tree.path, {"a.txt"});
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home"}, {});
    // Subfolders are switched off first because the button for adding a category is disabled while
    // they are included. Adding "Home" again brings the message about duplicates and leaves the
    // list at two entries.
    Run({file}, {Menu(item::ImportFolder), ps::SetCheck(kWindow, kIncludeSubfolders, false),
                 ps::ClickButton(kWindow, kAddCategoryButton), ps::AnswerText("Errands"), ps::Check([&] {
                     // The new category is there as soon as its name is entered, in the dialog and
                     // in the main window alike, without waiting for Ok.
                     EXPECT_EQ(Entries(kCategoryChoice), (std::vector<std::string>{"Home", "Errands"}));
                     EXPECT_EQ(platform::SelectedEntry(*gui, kWindow, kCategoryChoice), -1) << "not selected";
                     EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"All", "Home", "Errands"}));
                 }),
                 ps::ClickButton(kWindow, kAddCategoryButton), ps::AnswerText("Home"),
                 ps::AnswerMessage(MessageAnswer::Ok, "Duplicate Categories"),
                 ps::Check([&] { EXPECT_EQ(Entries(kCategoryChoice).size(), 2U); }),
                 ps::ClickButton(kWindow, kBrowse), ps::AnswerFolder(Root()),
                 ps::ClickButton(kWindow, kCancel), ps::Check([&] {
                     // Cancel drops the import but not the category, and adding a category here
                     // does not mark the document modified, so ExitClean goes through.
                     EXPECT_FALSE(ctx.doc.modified);
                     EXPECT_TRUE(ctx.doc.tasks.Empty());
                     // Has to hold before the entry at index 1 is read.
                     ASSERT_EQ(ctx.doc.categories.Count(), 2U);
                     EXPECT_EQ(ctx.doc.categories.items[1].name, "Errands");
                     EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"All", "Home", "Errands"}));
                 }),
                 ExitClean()});
}

TEST(UnimportedFilesText, NamesWhatWasLeftOut)
{
    // Numbers of refused files and folders, and the message they must give; for none of either the
    // text is empty.
    struct Case {
        std::size_t files;
        std::size_t folders;
        const char* text;
    };
    // The wording depends on the numbers: "file" or "files" on its own count, but "its path" or
    // "their paths" on both together. Two files and one folder are three refusals, hence "1
    // folder" beside "their paths".
    const Case cases[] = {
        {0, 0, ""},
        {1, 0,
         "1 file could not be imported:\n\ra name in its path holds a line break, which a to-do file "
         "cannot store."},
        {3, 0,
         "3 files could not be imported:\n\ra name in their paths holds a line break, which a to-do file "
         "cannot store."},
        {0, 1,
         "1 folder could not be imported:\n\ra name in its path holds a line break, which a to-do file "
         "cannot store."},
        {2, 1,
         "2 files and 1 folder could not be imported:\n\ra name in their paths holds a line break, which a "
         "to-do file cannot store."},
    };
    for (const Case& c : cases) {
        // Counts not named here keep their defaults, so a case varies just the two that the
        // message is made from.
        const FolderWalkCounts counts{.lineBreakFiles = c.files, .lineBreakFolders = c.folders};
        EXPECT_EQ(UnimportedFilesText(counts), c.text) << c.files << " " << c.folders;
    }
    // Every other reason a paragraph of its own, in one message.
    const RefusedNames refused{.tooLong = 2, .nulByte = 1, .missing = 1, .otherMachine = 3};
    // The paragraphs come in a fixed order: line break, too long, NUL byte, missing, other
    // computer. The counts 1, 2, 1, 1 and 3 mix singular and plural, so the test sees each
    // paragraph choose its wording by its own count and not by the total of 8.
    EXPECT_EQ(UnimportedFilesText({.lineBreakFiles = 1}, refused),
              "1 file could not be imported:\n\ra name in its path holds a line break, which a to-do file "
              "cannot store.\n\r2 files could not be imported:\n\rtheir paths are longer than the file "
              "system allows.\n\r1 file could not be imported:\n\rits path holds a NUL byte, which no file "
              "name can.\n\r1 file could not be imported:\n\rit does not exist.\n\r3 files could not be "
              "imported:\n\rthey are on another computer.");
}

} // namespace
} // namespace ruru::testing
