// Drag and drop on the task list, dropped and dragged through the list's real drop handling:
// files from a file manager become tasks by Import Folder's rule, a folder opens Import Folder
// on it, and rows dragged under "All" move their tasks as one Undo step, checked by the bytes
// Save writes.
#include "dialogs/import_folder.h"
#include "tests/app/app_fixture.h"

#include <fstream>

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

class DragAndDrop : public AppTest {
protected:
    // A folder of files to drop, beside the program folder's own.
    std::string Files(const std::vector<std::string>& names) const
    {
        // Every call uses the same folder, so later calls add files to it, and Files({}) merely
        // returns its path. The trailing slash lets callers append a name directly.
        const std::string dir = folder.Path() + "drop/";
        std::filesystem::create_directories(dir);
        for (const std::string& name : names)
            std::ofstream(dir + name) << name;
        return dir;
    }
    std::string File() const { return folder.Projects() + "a.vlr"; }
    std::string Written() const { return ReadFile(File()); }
    int CurrentRow() const { return platform::CurrentListRow(*gui, kMainWindow, kTaskList); }
    std::vector<int> Selected() const { return platform::SelectedListRows(*gui, kMainWindow, kTaskList); }
    std::string UndoCaption() const { return platform::MenuItemCaption(*gui, kMainWindow, item::Undo); }
    static ps::Step Drop(std::vector<std::string> paths)
    {
        return ps::DropFiles(kMainWindow, kTaskList, std::move(paths));
    }
    // `before` counts rows as they stand before the move, and the row count itself means after the
    // last row. `taken` is whether the list is expected to accept the drag.
    static ps::Step DragTo(int before, bool taken = true)
    {
        return ps::DragRows(kMainWindow, kTaskList, before, taken);
    }
    static ps::Step Select(int row) { return ps::SelectRow(kMainWindow, kTaskList, row); }
    // Entry 0 is "All" and the categories follow in file order, so with {"Home", "Work"} entry 2
    // is "Work".
    static ps::Step ShowCategory(int entry) { return ps::ChooseEntry(kMainWindow, kCategoryBox, entry); }
};

std::vector<std::string> Texts(const std::vector<Task>& tasks)
{
    std::vector<std::string> texts;
    for (const Task& task : tasks)
        texts.push_back(task.text);
    return texts;
}

// An imported file becomes a task with its name as text, priority "1" and its full path as
// external file; the remaining fields keep their defaults.
Task Dropped(const std::string& dir, const std::string& name, const std::string& category)
{
    Task task = MakeTask(name, category, "1");
    task.externalFile = dir + name;
    return task;
}

TEST_F(DragAndDrop, FilesBecomeTasksInTheShownCategoryOnceAsOneUndoStep)
{
    const std::vector<Task> tasks = FiveTasks();
    WriteTodoFile(File(), "A", {"Home", "Work"}, tasks);
    const std::string dir = Files({"plan.txt", "photo.png", "notes.md"});
    // New tasks go after the existing five, in the order the files were dropped.
    std::vector<Task> expected = tasks;
    expected.push_back(Dropped(dir, "plan.txt", "/"));
    expected.push_back(Dropped(dir, "photo.png", "/"));
    Run({File()}, {
                      Drop({dir + "plan.txt", dir + "photo.png"}),
                      ps::Check([&] {
                          EXPECT_EQ(Rows(), 7);
                          EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"All", "Home", "Work", "/"}))
                              << "under All the files take the category Import Folder gives a folder's own";
                          EXPECT_EQ(UndoCaption(), "Undo Drop Files");
                      }),
                      Menu(item::Save),
                      ps::Check([&] {
                          // The category "/" has to be in the saved list as well as in the two
                          // tasks, because the drop created it.
                          EXPECT_EQ(Written(), TodoFileBytes("A", {"Home", "Work", "/"}, expected));
                      }),
                      // Listed already, and named twice: nothing is added and nothing changes.
                      Drop({dir + "plan.txt", dir + "plan.txt"}),
                      ps::Check([&] {
                          EXPECT_EQ(Rows(), 7);
                          // The save just before cleared the mark, so its return here could only
                          // come from this drop.
                          EXPECT_FALSE(Status(0).starts_with("[*] ")) << "a drop of nothing new is no change";
                          EXPECT_EQ(UndoCaption(), "Undo Drop Files");
                      }),
                      // Under a category the files go into it, the listed one too.
                      ShowCategory(2),
                      Drop({dir + "notes.md", dir + "plan.txt"}),
                      ps::Check([&] {
                          // plan.txt is already listed, but in "/" and not in "Work", so here it
                          // is added a second time: two tasks of "Work" plus two files make four
                          // rows.
                          EXPECT_EQ(RowTexts(), (std::vector<std::string>{"Write report", "Review budget",
                                                                          "notes.md", "plan.txt"}));
                      }),
                      Menu(item::Undo),
                      ps::Check([&] { EXPECT_EQ(Rows(), 2) << "both files of the drop go in one step"; }),
                      Menu(item::Undo),
                      Menu(item::Save),
                      ps::Check([&] {
                          // The second Undo takes back the first drop together with the category
                          // it created, so the saved bytes equal those of the starting file.
                          EXPECT_EQ(Written(), TodoFileBytes("A", {"Home", "Work"}, tasks));
                      }),
                      ExitClean(),
                  });
}

// The name with the line break is dropped first, to show that leaving it out does not stop the
// file after it. The closing Save shows that the list can still be stored.
TEST_F(DragAndDrop, ANameWithALineBreakIsLeftOutWithImportFoldersMessage)
{
    WriteTodoFile(File(), "A", {"Home"}, {});
    const std::string dir = Files({"good.txt", "two\nlines.txt"});
    Run({File()}, {
                      Drop({dir + "two\nlines.txt", dir + "good.txt"}),
                      ps::AnswerMessage(MessageAnswer::Ok, "Import Folder",
                                        "1 file could not be imported:\n\ra name in its path holds a line "
                                        "break, which a to-do file cannot store."),
                      ps::Check([&] { EXPECT_EQ(RowTexts(), (std::vector<std::string>{"good.txt"})); }),
                      Menu(item::Save),
                      ExitClean(),
                  });
}

// Hostile URI lists as another program may drop them: each name that cannot be a file here is
// left out and counted, the others keep their bytes, and the list still saves.
TEST_F(DragAndDrop, HostileUriListsLeaveOutWhatNoFileHereCanBe)
{
    WriteTodoFile(File(), "A", {"Home"}, {});
    const std::string others[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8"};
    const std::string dir = Files({std::begin(others), std::end(others)});
    // In Latin-1 the byte E9 is an accented e; followed by a full stop it is not valid UTF-8. The
    // name must reach the row and the saved file with that byte unchanged.
    const std::string latin1 = "caf\xE9.txt";
    Files({latin1, "normal.txt", "local.txt"});
    std::string deep;
    // Each part adds 256 bytes, a slash and 255 letters, so the loop ends after 16 parts at 4096
    // bytes. Every single name stays within the usual limit of 255, which leaves the whole path as
    // the only thing too long.
    while (deep.size() < 4096)
        deep += "/" + std::string(255, 'd');
    // Nothing is percent-encoded here; the cases that need an encoded byte write it themselves,
    // such as %00 or %E9.
    const auto uri = [](const std::string& path) { return "file://" + path + "\r\n"; };
    std::string eight;
    for (const std::string& name : others)
        eight += uri(dir + name);
    const auto leftOut = [](const std::string& why) { return "1 file could not be imported:\n\r" + why; };
    struct Case {
        const char* name;
        std::string uris;
        std::vector<std::string> added;
        std::string message; // empty: none
    };
    // All cases run in one program against one list, so their order matters: the rows grow from 8
    // after the first case to 9 with the Latin-1 name, 10 with local.txt and 11 with normal.txt. A
    // case that adds nothing expects the rows of the case before it.
    const Case cases[] = {
        {"a name longer than NAME_MAX among eight files",
         uri(dir + std::string(65'537, 'A')) + eight,
         {std::begin(others), std::end(others)},
         leftOut("its path is longer than the file system allows.")},
        {"a path longer than PATH_MAX",
         uri(deep + "/x.txt"),
         {},
         leftOut("its path is longer than the file system allows.")},
        {"a NUL byte",
         uri(dir + "f1%00b.txt"),
         {},
         leftOut("its path holds a NUL byte, which no file name can.")},
        {"a byte that is not UTF-8", uri(dir + "caf%E9.txt"), {latin1}, ""},
        {"another machine",
         "file://otherhost" + dir + "normal.txt\r\n",
         {},
         leftOut("it is on another computer.")},
        {"localhost", "file://localhost" + dir + "local.txt\r\n", {"local.txt"}, ""},
        {"a file that does not exist", uri(dir + "gone.txt"), {}, leftOut("it does not exist.")},
        {"a normal file", uri(dir + "normal.txt"), {"normal.txt"}, ""},
    };
    std::vector<ps::Step> steps;
    std::vector<std::string> rows;
    std::vector<Task> expected;
    for (const Case& c : cases) {
        steps.push_back(ps::DropUriList(kMainWindow, kTaskList, c.uris));
        // The message box is expected only for a case with a message; an unexpected box fails the
        // script.
        if (!c.message.empty())
            steps.push_back(ps::AnswerMessage(MessageAnswer::Ok, "Import Folder", c.message));
        for (const std::string& name : c.added) {
            rows.push_back(name);
            expected.push_back(Dropped(dir, name, "/"));
        }
        // `rows` is captured by value, because the loop goes on filling it before any step is
        // played. By reference, every check would compare with the final 11 names.
        steps.push_back(ps::Check([this, rows, name = c.name] { EXPECT_EQ(RowTexts(), rows) << name; }));
    }
    steps.push_back(Menu(item::Save));
    // A reference is right here: `expected` is complete by the time Run plays the step, and it
    // lives until Run has returned.
    steps.push_back(ps::Check([&] { EXPECT_EQ(Written(), TodoFileBytes("A", {"Home", "/"}, expected)); }));
    steps.push_back(ExitClean());
    Run({File()}, steps);
}

// A folder dropped alone opens the dialog, and its file is imported only after OK. Dropped
// together with a file, the same folder opens nothing and is reported in a message instead.
TEST_F(DragAndDrop, AFolderOpensImportFolderOnItAndFoldersAmongFilesAreNamed)
{
    WriteTodoFile(File(), "A", {}, {});
    const std::string dir = Files({"one.txt", "two.txt"});
    // The folder lies inside drop/ beside one.txt and two.txt, yet the preview must list a single
    // file, its own x.txt.
    const std::string lone = Files({}) + "lone/";
    std::filesystem::create_directories(lone);
    std::ofstream(lone + "x.txt") << "x";
    Run({File()},
        {
            Drop({lone}),
            ps::Check([&] {
                ASSERT_TRUE(platform::IsWindowOpen(*gui, import_folder::kWindow));
                EXPECT_EQ(platform::ControlText(*gui, import_folder::kWindow, import_folder::kFolderField),
                          lone);
                EXPECT_EQ(platform::EntryCount(*gui, import_folder::kWindow, import_folder::kPreviewList), 1)
                    << "listed as after Browse...";
            }),
            ps::ClickButton(import_folder::kWindow, import_folder::kOk),
            ps::Check([&] { EXPECT_EQ(RowTexts(), (std::vector<std::string>{"x.txt"})); }),
            // A folder among files: the files go in, the folder is named and left.
            Drop({dir + "one.txt", lone}),
            ps::AnswerMessage(MessageAnswer::Ok, "Drop Files",
                              "1 folder was not imported:\n\rdrop a folder on its own to import it "
                              "with Import Folder."),
            ps::Check([&] {
                EXPECT_FALSE(platform::IsWindowOpen(*gui, import_folder::kWindow));
                // x.txt is still there from the first import, and one.txt comes after it; two.txt
                // was never dropped.
                EXPECT_EQ(RowTexts(), (std::vector<std::string>{"x.txt", "one.txt"}));
            }),
            Menu(item::Save),
            ExitClean(),
        });
}

// Expected orders are written as indices into t, the order in the file. The first drag gives 1 2 0
// 3 4, the second 1 0 4 2 3, and Undo and Redo move between these and 0 1 2 3 4.
TEST_F(DragAndDrop, DraggedRowsMoveTheirTasksAsOneStepAndStaySelected)
{
    const std::vector<Task> t = FiveTasks();
    WriteTodoFile(File(), "A", {"Home", "Work"}, t);
    const std::string original = ReadFile(File());
    Run({File()},
        {
            // One row forward, onto the upper half of the row it goes before.
            Select(0),
            DragTo(3),
            ps::Check([&] {
                // Row 0 dropped before row 3 ends up at 2, because taking it out moves rows 1 and
                // 2 up by one.
                EXPECT_EQ(CurrentRow(), 2);
                EXPECT_EQ(Selected(), (std::vector<int>{2}));
                EXPECT_EQ(UndoCaption(), "Undo Move Task");
            }),
            Menu(item::Save),
            ps::Check([&] {
                EXPECT_EQ(Written(), TodoFileBytes("A", {"Home", "Work"}, {t[1], t[2], t[0], t[3], t[4]}));
            }),
            // Two rows apart, to after the last row: together, in their order.
            Select(1),
            ps::SelectRowWith(kMainWindow, kTaskList, 3, "Ctrl"),
            DragTo(5),
            ps::Check([&] {
                // Rows 1 and 3 hold t[2] and t[3]. Without them t[1], t[0] and t[4] remain, so the
                // pair lands on rows 3 and 4.
                EXPECT_EQ(Selected(), (std::vector<int>{3, 4}));
                EXPECT_EQ(CurrentRow(), 4) << "the row clicked last stays current";
                EXPECT_EQ(UndoCaption(), "Undo Move Tasks");
            }),
            Menu(item::Save),
            ps::Check([&] {
                EXPECT_EQ(Written(), TodoFileBytes("A", {"Home", "Work"}, {t[1], t[0], t[4], t[2], t[3]}));
            }),
            // Dropped where they already are: nothing moves, no step.
            DragTo(3),
            ps::Check([&] { EXPECT_EQ(UndoCaption(), "Undo Move Tasks"); }),
            // Undo and Redo move the rows as the drag did: they show the tasks in their new
            // order, the moved ones selected.
            Menu(item::Undo),
            ps::Check([&] {
                // Undoing the second drag puts t[2] back on row 1 and t[3] on row 3, which is why
                // the current row is 1.
                EXPECT_EQ(RowTexts(), Texts({t[1], t[2], t[0], t[3], t[4]}));
                EXPECT_EQ(CurrentRow(), 1) << "on the first of the rows put back";
            }),
            Menu(item::Undo),
            ps::Check([&] {
                EXPECT_EQ(RowTexts(), Texts(t));
                EXPECT_EQ(Selected(), (std::vector<int>{0}));
            }),
            Menu(item::Save),
            ps::Check([&] { EXPECT_EQ(Written(), original); }),
            Menu(item::Redo),
            Menu(item::Redo),
            ps::Check([&] {
                // Two Redo steps repeat both drags in turn, and the selection is again the pair
                // moved last.
                EXPECT_EQ(RowTexts(), Texts({t[1], t[0], t[4], t[2], t[3]}));
                EXPECT_EQ(Selected(), (std::vector<int>{3, 4}));
            }),
            Menu(item::Save),
            ps::Check([&] {
                EXPECT_EQ(Written(), TodoFileBytes("A", {"Home", "Work"}, {t[1], t[0], t[4], t[2], t[3]}));
            }),
            // Under a category the rows are not the document's order: Undo shows the category's
            // tasks again as they now stand.
            ShowCategory(1),
            Menu(item::Undo),
            ps::Check([&] {
                // "Home" holds t[0] and t[2]. With the second drag undone the document reads 1 2 0
                // 3 4, so t[2] comes first; Redo brings back 1 0 4 2 3 and t[0] leads again.
                EXPECT_EQ(RowTexts(), Texts({t[2], t[0]}));
            }),
            Menu(item::Redo),
            ps::Check([&] {
                EXPECT_EQ(RowTexts(), Texts({t[0], t[2]}));
            }),
            ExitClean(),
        });
}

// A category or a find text leaves just some of the tasks on show, and the list must refuse the
// drag in both states. Afterwards the same drag is accepted under "All" with the find field empty,
// which shows that the refusals came from the filter. The wait for five rows comes before the last
// selection, so that row 0 is the first task of the full list. Dropped before row 2, "Paint door"
// then stands on row 1.
TEST_F(DragAndDrop, RowsCannotBeDraggedUnderACategoryOrAFindText)
{
    WriteTodoFile(File(), "A", {"Home", "Work"}, FiveTasks());
    Run({File()}, {
                      ShowCategory(1),
                      Select(0),
                      DragTo(2, false),
                      ShowCategory(0),
                      ps::TypeText(kMainWindow, kFindField, "e"),
                      Select(0),
                      DragTo(2, false),
                      ps::TypeText(kMainWindow, kFindField, ""),
                      ps::WaitUntil([&] { return Rows() == 5; }, "all rows shown again"),
                      Select(0),
                      DragTo(2),
                      ps::Check([&] { EXPECT_EQ(RowTexts()[1], "Paint door"); }),
                      Menu(item::Save),
                      ExitClean(),
                  });
}

} // namespace
} // namespace ruru::testing
