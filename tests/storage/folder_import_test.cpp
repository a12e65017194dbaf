// The import rule on real trees: the tasks and categories it makes, what it passes over as
// already listed, and that the hashed duplicate test agrees with the plain rule it replaces.
#include "storage/folder_import.h"
#include "storage/todo_format.h"
#include "tests/storage/file_tree.h"
#include "tests/storage/temp_folder.h"

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace ruru {
namespace {

using test::MakeTree;
using test::TempFolder;

// Imports real folder trees and lists of dropped files into a document and checks the tasks,
// categories and counts that result. MakeTree lays out the files, ImportFolder or ImportFiles adds
// them, and the helpers here read the document back by category name or by external file. A file
// counts as already listed when a task has the same text and the same category, whatever its path.
// PlainRule applies that rule with a simple scan and serves as the yardstick for ImportFolder on a
// larger, mixed list.
std::vector<std::string> CategoryNames(const RuruDocument& doc)
{
    std::vector<std::string> names;
    for (const Category& category : doc.categories.items)
        names.push_back(category.name);
    return names;
}

// Tasks by externalFile, which a tree makes unique.
std::map<std::string, Task> TasksByFile(const RuruDocument& doc)
{
    // Two tasks with the same file would fall into one entry, the later one winning, so the number
    // of entries is worth checking as well.
    std::map<std::string, Task> tasks;
    for (const Task& task : doc.tasks.Items())
        tasks[task.externalFile] = task;
    return tasks;
}

// Priority 5 is used by none of the imports here, so a task that was there before can be told from
// an imported one.
Task Existing(std::string text, std::string category)
{
    return Task{.text = std::move(text), .category = std::move(category), .priority = "5"};
}

// The result starts at the root's own last slash. "/home/u/Docs/" has 13 characters, so the name
// is cut from index 12 and gives "/Letters/"; for the root "/" that index is 0 and the whole path
// remains.
TEST(RelativeFolderName, KeepsTheRootsFinalSeparator)
{
    EXPECT_EQ(RelativeFolderName("/home/u/Docs/", "/home/u/Docs/"), "/");
    EXPECT_EQ(RelativeFolderName("/home/u/Docs/", "/home/u/Docs/Letters/"), "/Letters/");
    EXPECT_EQ(RelativeFolderName("/home/u/Docs/", "/home/u/Docs/Letters/2004/"), "/Letters/2004/");
    EXPECT_EQ(RelativeFolderName("/", "/etc/"), "/etc/");
}

TEST(FolderImport, WithSubfoldersEveryFolderIsACategory)
{
    TempFolder dir;
    // "Empty/" ends with a slash and so becomes a folder without files, which still has to get a
    // category. The name a.txt occurs in two folders and must give two tasks, as their categories
    // differ.
    MakeTree(dir.path, {"a.txt", "Sub/b.txt", "Sub/Deep/c.txt", "Empty/", "Other/a.txt"});
    RuruDocument doc;
    doc.categories.Add().name = "Home";
    const FolderImportChoices choices{.includeSubfolders = true, .markCompleted = true, .priority = "4"};
    // The other tests pass dir.Slash() while this one passes dir.path itself; the external files
    // below must begin with dir.Slash() all the same.
    const FolderImportReport report = ImportFolder(doc, dir.path.string(), choices);

    // "/" first, then the folders in the walk's order, after the existing category.
    std::vector<std::string> names = CategoryNames(doc);
    ASSERT_EQ(names.size(), 6U);
    EXPECT_EQ(names[0], "Home");
    EXPECT_EQ(names[1], "/");
    const auto position = [&names](const std::string& name) {
        return std::find(names.begin(), names.end(), name) - names.begin();
    };
    // A parent has to come before its subfolder, but the order of neighbouring folders is left
    // open. That is why the names after "/" are sorted before the full comparison.
    EXPECT_LT(position("/Sub/"), position("/Sub/Deep/"));
    std::sort(names.begin() + 2, names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Home", "/", "/Empty/", "/Other/", "/Sub/", "/Sub/Deep/"}));

    const std::string root = dir.Slash();
    const std::map<std::string, Task> tasks = TasksByFile(doc);
    const std::map<std::string, std::string> expected{{root + "a.txt", "/"},
                                                      {root + "Sub/b.txt", "/Sub/"},
                                                      {root + "Sub/Deep/c.txt", "/Sub/Deep/"},
                                                      {root + "Other/a.txt", "/Other/"}};
    // Fatal, since at() below would throw for a file that is not in the map.
    ASSERT_EQ(tasks.size(), expected.size());
    for (const auto& [file, category] : expected) {
        const Task& task = tasks.at(file);
        // The task's text is the bare file name, what follows the last slash; the folder shows in
        // the category and the external file.
        EXPECT_EQ(task.text, file.substr(file.rfind('/') + 1));
        EXPECT_EQ(task.category, category);
        EXPECT_EQ(task.priority, "4");
        EXPECT_EQ(task.completed, 1);
        EXPECT_EQ(task.notes, "");
        EXPECT_EQ(task.index, 0);
    }
    EXPECT_EQ(report.tasksAdded, 4U);
    // "/" and the four folders below it; "Home" was there before and is not counted.
    EXPECT_EQ(report.categoriesAdded, 5U);
    EXPECT_TRUE(doc.modified);
    // The cursor ends on the last of the four tasks, counted from 0.
    EXPECT_EQ(doc.tasks.Cursor(), 3);
}

TEST(FolderImport, WithoutSubfoldersOnlyTheFolderItselfInTheChosenCategory)
{
    TempFolder dir;
    MakeTree(dir.path, {"a.txt", "b.txt", "Sub/c.txt"});
    // An empty category is used as it is and is not replaced by "/".
    for (const std::string category : {"Work", ""}) {
        RuruDocument doc;
        const FolderImportChoices choices{.includeSubfolders = false, .category = category, .priority = "2"};
        const FolderImportReport report = ImportFolder(doc, dir.Slash(), choices);
        // Sub/c.txt stays out, so two of the three files are added.
        EXPECT_EQ(report.tasksAdded, 2U);
        EXPECT_TRUE(doc.categories.Empty()) << "no category is made, not even \"/\"";
        for (const Task& task : doc.tasks.Items()) {
            EXPECT_EQ(task.category, category);
            EXPECT_EQ(task.priority, "2");
            EXPECT_EQ(task.completed, 0);
            EXPECT_EQ(task.externalFile, dir.Slash() + task.text);
        }
    }
}

TEST(FolderImport, ASecondImportAddsOnlyNewFiles)
{
    TempFolder dir;
    MakeTree(dir.path, {"a.txt", "Sub/b.txt"});
    RuruDocument doc;
    // The default choices include subfolders, as the count of two files listed again below shows.
    ImportFolder(doc, dir.Slash(), {});
    const std::vector<Task> first = doc.tasks.Items();
    const std::vector<std::string> categories = CategoryNames(doc);
    // Cleared so that the check after the second import shows that import setting it.
    doc.modified = false;

    const FolderImportReport again = ImportFolder(doc, dir.Slash(), {});
    EXPECT_EQ(again.tasksAdded, 0U);
    EXPECT_EQ(again.alreadyListed, 2U);
    EXPECT_EQ(doc.tasks.Count(), 2U);
    EXPECT_EQ(CategoryNames(doc), categories);
    EXPECT_TRUE(doc.modified) << "set whether or not anything was added";

    MakeTree(dir.path, {"Sub/new.txt"});
    const FolderImportReport third = ImportFolder(doc, dir.Slash(), {});
    EXPECT_EQ(third.tasksAdded, 1U);
    ASSERT_EQ(doc.tasks.Count(), 3U);
    // The new task goes to the end of the list, not next to the task that shares its folder.
    EXPECT_EQ(doc.tasks[2].externalFile, dir.Slash() + "Sub/new.txt");
    EXPECT_EQ(doc.tasks[2].category, "/Sub/");
}

TEST(FolderImport, OnlyTheSameTextAndCategoryCountAsListed)
{
    TempFolder dir;
    MakeTree(dir.path, {"a.txt", "b.txt", "c.txt"});
    RuruDocument doc;
    doc.tasks.Append(Existing("a.txt", "Work"));  // same text, the chosen category
    doc.tasks.Append(Existing("b.txt", "Home"));  // same text, another category
    doc.tasks.Append(Existing("c.txt", "Work ")); // a category differing in a blank
    const FolderImportChoices choices{.includeSubfolders = false, .category = "Work"};
    const FolderImportReport report = ImportFolder(doc, dir.Slash(), choices);
    // Just a.txt matches in both text and category. b.txt and c.txt are added under "Work" beside
    // the tasks of the same text that were already there.
    EXPECT_EQ(report.alreadyListed, 1U);
    EXPECT_EQ(report.tasksAdded, 2U);
}

TEST(FolderImport, ExistingCategoriesAreNotMadeAgain)
{
    TempFolder dir;
    MakeTree(dir.path, {"Sub/b.txt", "New/c.txt"});
    RuruDocument doc;
    // Listed in the opposite order to the one an import makes, to show that existing categories
    // keep their places and "/New/" is put after them.
    for (const char* name : {"/Sub/", "/"})
        doc.categories.Add().name = name;
    const FolderImportReport report = ImportFolder(doc, dir.Slash(), {});
    EXPECT_EQ(CategoryNames(doc), (std::vector<std::string>{"/Sub/", "/", "/New/"}));
    EXPECT_EQ(report.categoriesAdded, 1U);
}

TEST(FolderImport, AFolderThatCannotBeReadStillGivesTheRootCategory)
{
    TempFolder dir;
    // The missing folder is counted as one that could not be read. The empty root is not walked,
    // so it counts none, yet both leave the "/" category and mark the document modified.
    for (const std::string& root : {dir.Slash() + "missing/", std::string()}) {
        RuruDocument doc;
        const FolderImportReport report = ImportFolder(doc, root, {});
        EXPECT_EQ(CategoryNames(doc), std::vector<std::string>{"/"});
        EXPECT_TRUE(doc.tasks.Empty());
        EXPECT_TRUE(doc.modified);
        EXPECT_EQ(report.walk.unreadableFolders, root.empty() ? 0U : 1U) << "an empty root is not walked";
    }
}

TEST(FolderImport, LineBreakNamesStayOutAndTheListStaysStorable)
{
    TempFolder dir;
    MakeTree(dir.path, {"ok.txt", "bad\nname.txt", "Bad\rFolder/x.txt"});
    RuruDocument doc;
    const FolderImportReport report = ImportFolder(doc, dir.Slash(), {});
    EXPECT_EQ(report.tasksAdded, 1U);
    // Both bad\nname.txt and x.txt count, the second because the line break is in its folder's
    // name and so in its path. The folder itself is counted apart, in lineBreakFolders.
    EXPECT_EQ(report.walk.lineBreakFiles, 2U);
    EXPECT_EQ(report.walk.lineBreakFolders, 1U);
    EXPECT_EQ(CategoryNames(doc), std::vector<std::string>{"/"});
    // An empty answer means that no text was found which the list format could not store.
    EXPECT_EQ(FindUnstorableText(doc), "");
}

// The walk opens each folder inside its parent, so it reaches files whose path no call could
// open; they stay out and are counted.
TEST(FolderImport, FilesTooDeepToOpenStayOut)
{
    TempFolder dir;
    MakeTree(dir.path, {"top.txt"});
    const std::string part(NAME_MAX, 'd');
    std::vector<int> levels{::open(dir.path.c_str(), O_RDONLY | O_DIRECTORY)};
    // Every level adds 256 bytes to the path when NAME_MAX is 255. With a PATH_MAX of 4096 the
    // loop runs 16 times, which alone uses up the limit before deep.txt is added.
    for (std::size_t depth = 0; depth * (part.size() + 1) < PATH_MAX; ++depth) {
        // Each folder is made and opened relative to its parent's descriptor, because a full path
        // would be refused once it grew too long.
        ASSERT_EQ(::mkdirat(levels.back(), part.c_str(), 0700), 0);
        levels.push_back(::openat(levels.back(), part.c_str(), O_RDONLY | O_DIRECTORY));
    }
    ::close(::openat(levels.back(), "deep.txt", O_WRONLY | O_CREAT, 0600));
    RuruDocument doc;
    const FolderImportReport report = ImportFolder(doc, dir.Slash(), {});
    EXPECT_EQ(report.tasksAdded, 1U);
    // The file is counted as refused for its path and gets no task, so top.txt is the one that is
    // added.
    EXPECT_EQ(report.refused.tooLong, 1U);
    EXPECT_EQ(UnimportedFilesText(report.walk, report.refused),
              "1 file could not be imported:\n\rits path is longer than the file system allows.");
    // Taken down from the bottom, as no path reaches the deepest folders.
    ::unlinkat(levels.back(), "deep.txt", 0);
    // Works upwards from the deepest folder, as a folder must be empty to be removed. Each is
    // removed through its parent's descriptor, which therefore stays open until the next round;
    // the first descriptor is closed after the loop.
    for (std::size_t level = levels.size() - 1; level > 0; --level) {
        ::close(levels[level]);
        ::unlinkat(levels[level - 1], part.c_str(), AT_REMOVEDIR);
    }
    ::close(levels.front());
}

TEST(FolderImport, LinkLoopsEndAndEveryFileComesOnce)
{
    TempFolder dir;
    MakeTree(dir.path, {"a.txt", "Sub/b.txt"});
    // The link inside Sub points back to the root, so following it without a check would walk the
    // same files again and again.
    std::filesystem::create_directory_symlink(dir.path, dir.path / "Sub/up");
    RuruDocument doc;
    const FolderImportReport report = ImportFolder(doc, dir.Slash(), {});
    EXPECT_EQ(report.tasksAdded, 2U);
    EXPECT_EQ(report.walk.linkLoops, 1U);
    // The two are "/" and "/Sub/".
    EXPECT_EQ(CategoryNames(doc).size(), 2U) << "no category for the link back";
}

// The rule as the dialog's description states it: a scan of every task per file.
std::vector<Task> PlainRule(std::vector<Task> tasks, const std::string& root,
                            const FolderImportChoices& choices)
{
    // The tasks come in by value, so the scan works on its own copy and the caller's list stays as
    // it was. The root must end in a slash, as RelativeFolderName cuts at it.
    FolderWalkHandlers handlers;
    handlers.file = [&](const std::string& folder, std::string_view name) {
        const std::string category =
            choices.includeSubfolders ? RelativeFolderName(root, folder) : choices.category;
        // The scan also sees tasks added earlier in this same walk, so a text and category pair is
        // added once at most.
        const bool listed = std::any_of(tasks.begin(), tasks.end(), [&](const Task& task) {
            return task.text == name && task.category == category;
        });
        if (!listed)
            tasks.push_back(Task{.text = std::string(name),
                                 .category = category,
                                 .priority = choices.priority,
                                 .externalFile = folder + std::string(name)});
    };
    // Files are taken in the order WalkFolder reports them, and SameTasks compares by position, so
    // that order is part of what must agree.
    WalkFolder(root, choices.includeSubfolders, handlers);
    return tasks;
}

// Taking both ends of both lists makes a difference in length count as unequal instead of reading
// past the shorter one. The index field is left out of the comparison.
bool SameTasks(const std::vector<Task>& a, const std::vector<Task>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Task& x, const Task& y) {
        return x.text == y.text && x.category == y.category && x.priority == y.priority &&
               x.externalFile == y.externalFile && x.completed == y.completed && x.notes == y.notes;
    });
}

TEST(FolderImport, AgreesWithThePlainRuleOnAMixedList)
{
    TempFolder dir;
    // Makes 168 files: 20 in each of eight folders and r0 to r7 in the root. File 9, for example,
    // is called n2_9, since 9 % 7 is 2.
    for (int folder = 0; folder < 8; ++folder) {
        for (int file = 0; file < 20; ++file)
            MakeTree(dir.path, {"F" + std::to_string(folder) + "/n" + std::to_string(file % 7) + "_" +
                                std::to_string(file)});
        MakeTree(dir.path, {"r" + std::to_string(folder)});
    }
    for (const bool subfolders : {true, false}) {
        RuruDocument doc;
        // Tasks that match some files exactly, others that differ only in category or text.
        for (int i = 0; i < 40; ++i) {
            // For i below 20 the name matches a real file, such as n2_9 in F1 for i 9. From 20 on
            // it does not: i 29 gives n1_9 in F5, where the file is n2_9.
            const std::string folder = "F" + std::to_string(i % 8);
            doc.tasks.Append(
                Existing("n" + std::to_string(i % 7) + "_" + std::to_string(i % 20), "/" + folder + "/"));
            // Even numbers are listed under the empty category and odd ones under "/". The import
            // with subfolders therefore finds the odd ones listed, and the one without finds the
            // even ones.
            doc.tasks.Append(Existing("r" + std::to_string(i % 8), i % 2 == 0 ? "" : "/"));
            // The text n1_1 is a real file name, but the category lacks its slashes, "F3" instead
            // of "/F3/", so it must not count as listed.
            doc.tasks.Append(Existing("n1_1", folder));
        }
        const FolderImportChoices choices{.includeSubfolders = subfolders, .category = "", .priority = "3"};
        // Worked out before the import, which changes the document that both start from.
        const std::vector<Task> expected = PlainRule(doc.tasks.Items(), dir.Slash(), choices);
        ImportFolder(doc, dir.Slash(), choices);
        EXPECT_TRUE(SameTasks(doc.tasks.Items(), expected)) << "subfolders " << subfolders;
        // The loop above put in 40 times 3 tasks, so more than 120 means that files were added and
        // two unchanged lists were not compared.
        EXPECT_GT(doc.tasks.Count(), 120U) << "the fixture must import something";
    }
}

// Dropped files by the import rule: each the task its folder's import would make, in the
// category asked for or "/", once, and nothing at all when nothing is new.
TEST(ImportFiles, EachFileIsTheTaskItsFoldersImportWouldMake)
{
    struct Case {
        const char* name;
        // No folder is walked for dropped files; here the flag decides between the "/" category
        // and the one named in the choices.
        bool includeSubfolders;
        std::vector<std::string> paths;
        std::vector<std::string> texts; // of the tasks added, in order
        // All categories of the document after the import, including "Work", which is there from
        // the start.
        std::vector<std::string> categories;
        std::size_t alreadyListed = 0;
        std::size_t lineBreakFiles = 0;
    };
    // Two dropped files of one name have the same text and go to the same category, so the second
    // counts as already listed although it lies in another folder. A line break in the folder's
    // name keeps a file out just as one in its own name does.
    const Case cases[] = {
        {"into a category", false, {"/d/one.txt", "/e/two.txt"}, {"one.txt", "two.txt"}, {"Work"}},
        {"under All: the root category, added once",
         true,
         {"/d/one.txt", "/e/two.txt"},
         {"one.txt", "two.txt"},
         {"Work", "/"}},
        {"listed already in that category", false, {"/d/listed.txt", "/d/new.txt"}, {"new.txt"}, {"Work"}, 1},
        {"listed only in another category", true, {"/d/listed.txt"}, {"listed.txt"}, {"Work", "/"}},
        {"one name twice in a drop", false, {"/d/a.txt", "/e/a.txt"}, {"a.txt"}, {"Work"}, 1},
        {"a line break in the name or its folder",
         false,
         {"/d/x\ny.txt", "/d\r/z.txt", "/d/ok.txt"},
         {"ok.txt"},
         {"Work"},
         0,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RuruDocument doc;
        doc.categories.items.push_back(Category{"Work"});
        doc.tasks.Append(Existing("listed.txt", "Work"));
        const FolderImportChoices choices{.includeSubfolders = c.includeSubfolders, .category = "Work"};
        const FolderImportReport report = ImportFiles(doc, c.paths, choices);
        std::vector<std::string> texts;
        // Starts at 1 because position 0 holds the task put in before the import.
        for (std::size_t position = 1; position < doc.tasks.Count(); ++position) {
            const Task& task = doc.tasks[position];
            texts.push_back(task.text);
            EXPECT_EQ(task.category, c.includeSubfolders ? "/" : "Work");
            EXPECT_EQ(task.priority, "1");
            EXPECT_EQ(task.completed, 0);
            EXPECT_EQ(task.index, 0);
            // The external file keeps the full dropped path, while the text is its last part.
            EXPECT_TRUE(task.externalFile.ends_with("/" + task.text)) << task.externalFile;
        }
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(CategoryNames(doc), c.categories);
        EXPECT_EQ(report.tasksAdded, c.texts.size());
        EXPECT_EQ(report.alreadyListed, c.alreadyListed);
        EXPECT_EQ(report.walk.lineBreakFiles, c.lineBreakFiles);
        // Holds for every row because each adds at least one task; a drop that adds none is tested
        // separately below.
        EXPECT_TRUE(doc.modified);
    }
}

TEST(ImportFiles, ADropOfNothingNewChangesNothing)
{
    RuruDocument doc;
    doc.tasks.Append(Existing("listed.txt", "/"));
    // Recording is switched on so that CanUndo() being false shows that no step was recorded, and
    // not that recording was off.
    doc.history.SetRecording(true);
    // The first path is a duplicate, since the default choices put it under "/", and the second
    // has a line break, so nothing is left to add.
    const FolderImportReport report = ImportFiles(doc, {"/d/listed.txt", "/d/a\nb"}, FolderImportChoices{});
    EXPECT_EQ(report.tasksAdded, 0u);
    EXPECT_EQ(report.walk.lineBreakFiles, 1u);
    EXPECT_EQ(doc.tasks.Count(), 1u);
    EXPECT_TRUE(doc.categories.items.empty()) << "no \"/\" for a drop that adds no task";
    EXPECT_FALSE(doc.modified);
    EXPECT_FALSE(doc.history.CanUndo());
}

TEST(ImportFiles, DroppingAFoldersFilesMakesWhatImportingTheFolderMakes)
{
    const TempFolder temp;
    const std::string root = temp.Slash();
    MakeTree(temp.path, {"a.txt", "b.png"});
    RuruDocument imported;
    ImportFolder(imported, root, FolderImportChoices{});
    RuruDocument dropped;
    // Dropped with b.png first, as the order of the tasks is not part of the comparison; they are
    // matched by file below.
    ImportFiles(dropped, {root + "b.png", root + "a.txt"}, FolderImportChoices{});
    EXPECT_EQ(CategoryNames(dropped), CategoryNames(imported));
    std::map<std::string, Task> droppedTasks = TasksByFile(dropped);
    EXPECT_EQ(droppedTasks.size(), 2u);
    for (const auto& [file, task] : TasksByFile(imported)) {
        // A file missing from the dropped tasks gives an empty Task here, which then fails the
        // comparison.
        const Task& twin = droppedTasks[file];
        EXPECT_EQ(std::tie(twin.text, twin.category, twin.priority, twin.completed),
                  std::tie(task.text, task.category, task.priority, task.completed));
    }
    // Text and category agree with what the folder import made, so the count stays at two.
    ImportFiles(imported, {root + "a.txt"}, FolderImportChoices{});
    EXPECT_EQ(imported.tasks.Count(), 2u) << "a dropped file its folder's import listed is a duplicate";
}

} // namespace
} // namespace ruru
