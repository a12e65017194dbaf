// The document changes the editing commands share with `ruru`: what each one changes, that
// each sets `modified` (the one place that does), numbering from the counter, and what
// renaming, deleting and prioritising a category do to the lists.
#include "model/document_edits.h"
#include "model/undo_history.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace ruru {
namespace {

// Runs the editing commands on a small known document and compares what they leave behind:
// contents, modified flag, cursors, numbering and undo steps. One group of tests uses this
// lettered garden, flattening it to a single line of text so that an unwanted change anywhere
// shows up. The tests for moving tasks use six numbered tasks with undo recording switched on. The
// task list also keeps points and completed flags in arrays of their own, read through Points and
// CompletedFlags, and many tests check that these follow the tasks.
RuruDocument Letters()
{
    RuruDocument doc;
    doc.projectName = "Garden";
    // Pushing straight into the items leaves the category cursor at -1, and Append below does the
    // same for the task cursor. Tests that need a cursor position set it themselves.
    for (const char* name : {"A", "B", "C"})
        doc.categories.items.push_back(Category{name});
    // Two tasks share "A", none uses "C", and the last two carry an empty and an unlisted
    // category, so one document covers a used, an unused and an unknown name.
    for (const char* category : {"A", "B", "A", "", "X"})
        doc.tasks.Append(Task{.text = std::string("t") + category, .category = category, .priority = "1"});
    return doc;
}

std::vector<std::string> Names(const RuruDocument& doc)
{
    std::vector<std::string> names;
    for (const Category& category : doc.categories.items)
        names.push_back(category.name);
    return names;
}

std::vector<std::string> TaskCategories(const RuruDocument& doc)
{
    std::vector<std::string> categories;
    for (const Task& task : doc.tasks.Items())
        categories.push_back(task.category);
    return categories;
}

// "project | categories | text:category:priority:completed of each task".
std::string Contents(const RuruDocument& doc)
{
    std::string text = doc.projectName + " |";
    for (const Category& category : doc.categories.items)
        text += " " + category.name;
    text += " |";
    // The completed value is a small integer type; to_string writes it as a number, where
    // appending it directly would add a raw character.
    for (const Task& task : doc.tasks.Items())
        text += " " + task.text + ":" + task.category + ":" + task.priority + ":" +
                std::to_string(task.completed);
    return text;
}

TEST(DocumentEdits, EachChangesWhatItShouldAndSetsModified)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because no edit captures anything from outside;
        // whatever it needs is written inside it.
        void (*edit)(RuruDocument&);
        const char* contents; // after the edit; Letters() reads
                              // "Garden | A B C | tA:A:1:0 tB:B:1:0 tA:A:1:0 t::1:0 tX:X:1:0"
        bool modified = true;
    };
    using enum CategoryAddMarks;
    // The added task comes first because the task cursor is on none. Flag rules differ by command:
    // sorting a list already in order or setting the same project name still marks the document.
    // For adding a category the last argument decides: IfAdded marks only a successful add, Never
    // leaves the flag alone even when "D" is added, and Always sets it even when the name is
    // refused or empty.
    const Case cases[] = {
        {"add task",
         [](RuruDocument& doc) { AddNumberedTask(doc, Task{.text = "n", .category = "B", .priority = "2"}); },
         "Garden | A B C | n:B:2:0 tA:A:1:0 tB:B:1:0 tA:A:1:0 t::1:0 tX:X:1:0"},
        {"edit task",
         [](RuruDocument& doc) {
             EditTask(doc, 1, Task{.text = "e", .category = "C", .priority = "5", .completed = 1});
         },
         "Garden | A B C | tA:A:1:0 e:C:5:1 tA:A:1:0 t::1:0 tX:X:1:0"},
        {"set completed", [](RuruDocument& doc) { SetTaskCompleted(doc, 4, true); },
         "Garden | A B C | tA:A:1:0 tB:B:1:0 tA:A:1:0 t::1:0 tX:X:1:1"},
        {"toggle", [](RuruDocument& doc) { ToggleTaskCompleted(doc, 0); },
         "Garden | A B C | tA:A:1:1 tB:B:1:0 tA:A:1:0 t::1:0 tX:X:1:0"},
        {"mark all", [](RuruDocument& doc) { MarkAllTasks(doc, true); },
         "Garden | A B C | tA:A:1:1 tB:B:1:1 tA:A:1:1 t::1:1 tX:X:1:1"},
        {"delete",
         [](RuruDocument& doc) {
             // Both positions refer to the list as it was before the call. Removing 3 and 1 takes
             // out the empty-category task and "tB", leaving the two "tA" tasks and "tX".
             DeleteTasks(doc, {3, 1});
         },
         "Garden | A B C | tA:A:1:0 tA:A:1:0 tX:X:1:0"},
        {"sort tasks", [](RuruDocument& doc) { SortTasks(doc, SortDirection::Descending); },
         "Garden | A B C | tX:X:1:0 tB:B:1:0 tA:A:1:0 tA:A:1:0 t::1:0"},
        {"sort categories", [](RuruDocument& doc) { SortCategories(doc, SortDirection::Descending); },
         "Garden | C B A | tA:A:1:0 tB:B:1:0 tA:A:1:0 t::1:0 tX:X:1:0"},
        {"sort categories already in order",
         [](RuruDocument& doc) { SortCategories(doc, SortDirection::Ascending); },
         "Garden | A B C | tA:A:1:0 tB:B:1:0 tA:A:1:0 t::1:0 tX:X:1:0"},
        {"add category", [](RuruDocument& doc) { AppendNewCategory(doc, "D", IfAdded); },
         "Garden | A B C D | tA:A:1:0 tB:B:1:0 tA:A:1:0 t::1:0 tX:X:1:0"},
        {"add category refused", [](RuruDocument& doc) { AppendNewCategory(doc, "A", IfAdded); },
         "Garden | A B C | tA:A:1:0 tB:B:1:0 tA:A:1:0 t::1:0 tX:X:1:0", false},
        {"add category from a task dialog", [](RuruDocument& doc) { AppendNewCategory(doc, "D", Never); },
         "Garden | A B C D | tA:A:1:0 tB:B:1:0 tA:A:1:0 t::1:0 tX:X:1:0", false},
        {"Edit Categories' add refused", [](RuruDocument& doc) { AppendNewCategory(doc, "A", Always); },
         "Garden | A B C | tA:A:1:0 tB:B:1:0 tA:A:1:0 t::1:0 tX:X:1:0"},
        {"Edit Categories' add cancelled", [](RuruDocument& doc) { AppendNewCategory(doc, "", Always); },
         "Garden | A B C | tA:A:1:0 tB:B:1:0 tA:A:1:0 t::1:0 tX:X:1:0"},
        {"delete category", [](RuruDocument& doc) { DeleteCategory(doc, "A"); },
         "Garden | B C | tA:-:1:0 tB:B:1:0 tA:-:1:0 t::1:0 tX:X:1:0"},
        {"rename category", [](RuruDocument& doc) { RenameCategory(doc, "A", "D"); },
         "Garden | B C D | tA:D:1:0 tB:B:1:0 tA:D:1:0 t::1:0 tX:X:1:0"},
        {"category priority", [](RuruDocument& doc) { SetCategoryPriority(doc, "A", "4"); },
         "Garden | A B C | tA:A:4:0 tB:B:1:0 tA:A:4:0 t::1:0 tX:X:1:0"},
        {"priority of a category without tasks",
         [](RuruDocument& doc) { SetCategoryPriority(doc, "C", "4"); },
         "Garden | A B C | tA:A:1:0 tB:B:1:0 tA:A:1:0 t::1:0 tX:X:1:0"},
        {"project name", [](RuruDocument& doc) { SetProjectName(doc, "Shed"); },
         "Shed | A B C | tA:A:1:0 tB:B:1:0 tA:A:1:0 t::1:0 tX:X:1:0"},
        {"project name unchanged", [](RuruDocument& doc) { SetProjectName(doc, "Garden"); },
         "Garden | A B C | tA:A:1:0 tB:B:1:0 tA:A:1:0 t::1:0 tX:X:1:0"},
        {"import",
         [](RuruDocument& doc) {
             // The callback runs once for each new task, in list order, which the counter shows as
             // "f1" and "f2". The import of nothing passes an empty callback along with a count of
             // 0, so it must not be called then.
             int made = 0;
             AppendImport(doc, {"/", "/Sub/"}, 2, [&made](Task& task) {
                 task.text = "f" + std::to_string(++made);
                 task.category = "/";
                 task.priority = "3";
             });
         },
         "Garden | A B C / /Sub/ | tA:A:1:0 tB:B:1:0 tA:A:1:0 t::1:0 tX:X:1:0 f1:/:3:0 f2:/:3:0"},
        {"import of nothing", [](RuruDocument& doc) { AppendImport(doc, {}, 0, {}); },
         "Garden | A B C | tA:A:1:0 tB:B:1:0 tA:A:1:0 t::1:0 tX:X:1:0"},
    };
    for (const Case& c : cases) {
        RuruDocument doc = Letters();
        // A document that started out modified would make the flag check below pass for an edit
        // that never sets it.
        ASSERT_FALSE(doc.modified);
        c.edit(doc);
        EXPECT_EQ(Contents(doc), c.contents) << c.name;
        EXPECT_EQ(doc.modified, c.modified) << c.name;
    }
}

TEST(AddNumberedTask, InsertsAfterTheCursorWithTheNextNumber)
{
    RuruDocument doc = Letters();
    // The counter holds the last number given out, so the next tasks get 6 and 7.
    doc.taskCounter = 5;
    doc.tasks.Reset();
    doc.tasks.Next(); // on the first task
    AddNumberedTask(doc, Task{.text = "new", .index = 99});
    EXPECT_EQ(doc.taskCounter, 6);
    // The new task goes in right after the current one and becomes current itself. The second add
    // therefore lands at position 2 rather than pushing "new" back.
    ASSERT_EQ(doc.tasks.Cursor(), 1);
    EXPECT_EQ(doc.tasks[1].text, "new");
    EXPECT_EQ(doc.tasks[1].index, 6); // the counter numbers it, whatever it carried
    AddNumberedTask(doc, Task{.text = "next", .priority = "5"});
    EXPECT_EQ(doc.tasks[2].index, 7);
    EXPECT_EQ(doc.tasks.Points()[2], 5); // the completion tally follows
}

TEST(CategoryEdits, DeleteRenameAndPriorityFollowTheTasks)
{
    struct Case {
        const char* name;
        void (*edit)(RuruDocument&);
        // The two lists are checked apart because an edit can change one without the other, as
        // deleting the unused "C" does.
        std::vector<std::string> names;
        std::vector<std::string> taskCategories;
    };
    const Case cases[] = {
        {"delete", [](RuruDocument& doc) { DeleteCategory(doc, "A"); }, {"B", "C"}, {"-", "B", "-", "", "X"}},
        {"delete unused",
         [](RuruDocument& doc) { DeleteCategory(doc, "C"); },
         {"A", "B"},
         {"A", "B", "A", "", "X"}},
        {"rename moves to the end",
         [](RuruDocument& doc) { RenameCategory(doc, "A", "D"); },
         {"B", "C", "D"},
         {"D", "B", "D", "", "X"}},
        {"rename onto an existing name",
         [](RuruDocument& doc) { RenameCategory(doc, "A", "B"); },
         {"B", "C", "B"},
         {"B", "B", "B", "", "X"}},
        {"delete removes every entry of the name",
         [](RuruDocument& doc) {
             // The rename leaves "B" in the list twice, with three tasks naming it. A single
             // delete has to remove both entries and send all three tasks to "-".
             RenameCategory(doc, "A", "B");
             DeleteCategory(doc, "B");
         },
         {"C"},
         {"-", "-", "-", "", "X"}},
    };
    for (const Case& c : cases) {
        RuruDocument doc = Letters();
        c.edit(doc);
        EXPECT_EQ(Names(doc), c.names) << c.name;
        EXPECT_EQ(TaskCategories(doc), c.taskCategories) << c.name;
        // The count is made signed first, since the cursor may be -1 and would turn into a huge
        // number in an unsigned comparison. The check catches a cursor left pointing beyond a list
        // that has shrunk.
        EXPECT_LT(doc.categories.cursor, static_cast<std::ptrdiff_t>(doc.categories.Count())) << c.name;
    }
}

TEST(CategoryEdits, PriorityReachesExactlyTheCategorysTasks)
{
    RuruDocument doc = Letters();
    SetCategoryPriority(doc, "A", "4");
    SetCategoryPriority(doc, "", "3"); // the empty category is a name like any other here
    std::vector<std::string> priorities;
    for (const Task& task : doc.tasks.Items())
        priorities.push_back(task.priority);
    // Positions 0 and 2 belong to "A" and position 3 has the empty category. "B" and "X" keep
    // their 1.
    EXPECT_EQ(priorities, (std::vector<std::string>{"4", "1", "4", "3", "1"}));
    EXPECT_EQ(doc.tasks.Points()[0], 4);
    // The lookup is case-sensitive, in line with the duplicate rule for adding.
    EXPECT_FALSE(HasCategory(doc, "a"));
    EXPECT_TRUE(HasCategory(doc, "A"));
}

TEST(AppendNewCategory, RefusesEmptyAndExactDuplicatesOnly)
{
    struct Case {
        std::string name;
        CategoryAdd result;
    };
    // Only the exact bytes of "A" count as a duplicate; a change of case or a trailing space makes
    // a new name. "All" and "-" are accepted like ordinary names.
    const Case cases[] = {
        {"", CategoryAdd::EmptyName}, {"A", CategoryAdd::Duplicate}, {"a", CategoryAdd::Added},
        {"A ", CategoryAdd::Added},   {"All", CategoryAdd::Added},   {"-", CategoryAdd::Added},
    };
    for (const Case& c : cases) {
        RuruDocument doc = Letters();
        // With the cursor on the first entry, an insert after it would land at position 1, so
        // landing at 3 proves a real append.
        doc.categories.First();
        EXPECT_EQ(AppendNewCategory(doc, c.name, CategoryAddMarks::IfAdded), c.result)
            << "[" << c.name << "]";
        const bool added = c.result == CategoryAdd::Added;
        ASSERT_EQ(Names(doc).size(), added ? 4U : 3U);
        if (added) {
            EXPECT_EQ(Names(doc).back(), c.name) << "appended at the end, wherever the cursor was";
            EXPECT_EQ(doc.categories.cursor, 3);
        }
    }
    // An empty document has no current entry, yet the first category must go in the same way.
    RuruDocument none;
    EXPECT_EQ(AppendNewCategory(none, "First", CategoryAddMarks::IfAdded), CategoryAdd::Added);
    EXPECT_EQ(Names(none), std::vector<std::string>{"First"});
}

TEST(TaskEdits, EditKeepsTheIndexAndTheTallyFollows)
{
    RuruDocument doc = Letters();
    // The index is set to a value different from the 99 in the new fields, so the check further
    // down can tell a kept index from a copied one. EditAt is the way to change a task in place
    // here.
    doc.tasks.EditAt(1, [](Task& task) { task.index = 7; });
    const Task fields{.text = "new",
                      .notes = "n",
                      .category = "C",
                      .priority = "5",
                      .externalFile = "/tmp/x",
                      .index = 99,
                      .completed = 1};
    EditTask(doc, 1, fields);
    const Task& task = doc.tasks[1];
    EXPECT_EQ(task.text, "new");
    EXPECT_EQ(task.notes, "n");
    EXPECT_EQ(task.category, "C");
    EXPECT_EQ(task.externalFile, "/tmp/x");
    EXPECT_EQ(task.index, 7);
    EXPECT_EQ(doc.tasks.Points()[1], 5);
    EXPECT_EQ(doc.tasks.CompletedFlags()[1], 1);
    // The neighbour is read back to show that only the addressed position was written.
    EXPECT_EQ(doc.tasks[0].text, "tA");

    // Clearing has to reach both the task and the separate flag array; the report would otherwise
    // disagree with the list.
    SetTaskCompleted(doc, 1, false);
    EXPECT_EQ(doc.tasks[1].completed, 0);
    EXPECT_EQ(doc.tasks.CompletedFlags()[1], 0);
}

TEST(TaskEdits, ToggleGivesOneToAnythingButOneAndMarkAllEndsOnTheLastTask)
{
    RuruDocument doc = Letters();
    doc.tasks.EditAt(1, [](Task& task) { task.completed = 1; });
    doc.tasks.EditAt(2, [](Task& task) { task.completed = 7; }); // a file may hold any number
    // The three tasks start at 0, 1 and 7 and end at 1, 0 and 1. Only an exact 1 turns into 0, so
    // a plain "non-zero becomes 0" would fail on the last.
    for (const std::size_t position : {0, 1, 2})
        ToggleTaskCompleted(doc, position);
    EXPECT_EQ(doc.tasks[0].completed, 1);
    EXPECT_EQ(doc.tasks[1].completed, 0);
    EXPECT_EQ(doc.tasks[2].completed, 1);
    EXPECT_EQ(doc.tasks.CompletedFlags()[1], 0);
    EXPECT_EQ(doc.tasks.Cursor(), -1) << "a toggle leaves the cursor alone";

    MarkAllTasks(doc, false);
    // Unlike a toggle, marking all tasks moves the cursor, from none to the last of the five.
    EXPECT_EQ(doc.tasks.Cursor(), 4);
    EXPECT_EQ(doc.tasks.CompletedFlags()[2], 0);
}

TEST(AppendImport, AppendsAfterEverythingAndEndsBothCursorsOnTheLast)
{
    RuruDocument doc = Letters();
    // Both cursors are put on the first entry so that an insert after the cursor would show: the
    // new task would land at 1 instead of 5, and the category at 1 instead of 3.
    doc.tasks.First();
    doc.categories.First();
    AppendImport(doc, {"/"}, 1, [](Task& task) { task.priority = "4"; });
    EXPECT_EQ(doc.tasks.Cursor(), 5);
    EXPECT_EQ(doc.categories.cursor, 3);
    EXPECT_EQ(doc.tasks.Points()[5], 4) << "the completion tally follows";
    // An imported task does not take a number from the counter; its index stays 0 unless the
    // callback sets one.
    EXPECT_EQ(doc.tasks[5].index, 0);
}

TEST(TaskEdits, DeleteRemovesEachNamedPositionOnceWhateverTheOrder)
{
    struct Case {
        std::vector<std::size_t> positions;
        std::vector<std::string> left;
    };
    // {3, 1, 3} is neither sorted nor free of repeats. It removes the tasks that stood at 1 and 3,
    // once each, and leaves "A", "A" and "X". Deleting one at a time in the given order would hit
    // the wrong task after the first shift.
    const Case cases[] = {
        {{0}, {"B", "A", "", "X"}}, {{4}, {"A", "B", "A", ""}},     {{3, 1, 3}, {"A", "A", "X"}},
        {{0, 1, 2, 3, 4}, {}},      {{}, {"A", "B", "A", "", "X"}},
    };
    for (const Case& c : cases) {
        RuruDocument doc = Letters();
        doc.tasks.First();
        DeleteTasks(doc, c.positions);
        EXPECT_EQ(TaskCategories(doc), c.left);
        // The cursor ends on the last remaining task, and at 0 - 1 = -1 when none is left. An
        // empty set of positions removes nothing but still moves the cursor from the first task to
        // the last.
        EXPECT_EQ(doc.tasks.Cursor(), static_cast<std::ptrdiff_t>(c.left.size()) - 1);
        EXPECT_EQ(doc.tasks.Points().size(), c.left.size());
    }
}

// Six tasks "0".."5" with priorities and flags of their own, so the completion tally can be
// seen to travel with its task.
RuruDocument Numbered()
{
    RuruDocument doc;
    // Task n gets n + 1 points and the flag n % 2, so its text alone tells which values must stand
    // beside it wherever it ends up.
    for (int n = 0; n < 6; ++n)
        doc.tasks.Append(Task{.text = std::to_string(n),
                              .priority = std::to_string(n + 1),
                              .completed = static_cast<std::int8_t>(n % 2)});
    // Recording starts after the tasks are in place, so the history holds no step yet and the
    // tests can tell whether a move added one.
    doc.history.SetRecording(true);
    return doc;
}

std::string Order(const RuruDocument& doc)
{
    std::string order;
    for (const Task& task : doc.tasks.Items())
        order += task.text;
    return order;
}

TEST(MoveTasks, MovesTheTasksTogetherInTheirOrderAndUndoPutsThemBack)
{
    struct Case {
        std::vector<std::size_t> positions;
        // The place is counted in the list before the move, from 0 for the front to 6 for the end,
        // and the moved tasks still count in it.
        std::size_t before;
        const char* order;      // after the move; "" when nothing moves
        // This is a position in the list after the move, so it can be smaller than the requested
        // place: task 1 moved before 4 lands at 3, because its own removal shifts the others down.
        std::size_t landed = 0; // where the first moved task went
        const char* caption = "Move Task";
    };
    // In the row {0, 2, 5} before 4, the tasks that stay are 1, 3 and 4. Two of them stood before
    // place 4, so the block 0, 2, 5 goes in at position 2 and gives "130254". The rows with an
    // empty order put the block back where it already is, or name a position that does not exist.
    const Case cases[] = {
        {{1}, 4, "023145", 3},                     // forward
        {{4}, 1, "041235", 1},                     // backward
        {{0}, 6, "123450", 5},                     // to the end
        {{5}, 0, "501234", 0},                     // to the front
        {{4, 1}, 0, "140235", 0, "Move Tasks"},    // several, given in any order
        {{0, 2, 5}, 4, "130254", 2, "Move Tasks"}, // several, around the place
        {{1, 3}, 6, "024513", 4, "Move Tasks"},    // several to the end
        {{2}, 2, ""},                              // onto itself
        {{2}, 3, ""},                              // right after itself
        {{2, 3}, 3, ""},                           // into the middle of the block itself
        {{2, 3, 3}, 4, ""},                        // repeats count once
        {{6}, 0, ""},                              // no such task
    };
    for (const Case& c : cases) {
        // The positions and the place are added to each failure message, since the rows have no
        // name.
        SCOPED_TRACE(testing::PrintToString(c.positions) + " before " + std::to_string(c.before));
        RuruDocument doc = Numbered();
        // Starting on the first task makes the later cursor check meaningful: the move itself must
        // bring it to position 5.
        doc.tasks.First();
        const std::optional<std::size_t> landed = MoveTasks(doc, c.positions, c.before);
        // A move that changes nothing must leave no trace: no landing position, no modified flag
        // and no undo step, which would otherwise let the user undo something invisible.
        if (*c.order == '\0') {
            EXPECT_FALSE(landed);
            EXPECT_EQ(Order(doc), "012345");
            EXPECT_FALSE(doc.modified);
            EXPECT_FALSE(doc.history.CanUndo()) << "no step for a move that moves nothing";
            continue;
        }
        // The result is an optional, so the test stops here rather than read a value that is
        // absent.
        ASSERT_TRUE(landed);
        EXPECT_EQ(*landed, c.landed);
        EXPECT_EQ(Order(doc), c.order);
        EXPECT_TRUE(doc.modified);
        EXPECT_EQ(doc.tasks.Cursor(), 5) << "on the last task, as after a rebuild";
        // The text identifies the task now at this position, and its points and flag must have
        // travelled with it. Moving the tasks without the separate arrays would pass the order
        // check but fail here.
        for (std::size_t position = 0; position < 6; ++position) {
            const int n = std::stoi(doc.tasks[position].text);
            EXPECT_EQ(doc.tasks.Points()[position], n + 1);
            EXPECT_EQ(doc.tasks.CompletedFlags()[position], n % 2);
        }
        // The caption is singular for one moved task and plural for several.
        EXPECT_EQ(doc.history.UndoCaption(), c.caption);
        UndoChange(doc);
        EXPECT_EQ(Order(doc), "012345");
        // Task 4 is back at position 4 with its 5 points, so undo restores the points array along
        // with the order.
        EXPECT_EQ(doc.tasks.Points()[4], 5);
        RedoChange(doc);
        EXPECT_EQ(Order(doc), c.order);
    }
}

// Every set of tasks of a short list to every place, against moving them one by one by hand.
TEST(MoveTasks, AgreesWithTakingTheTasksOutAndPuttingThemInForEverySetAndPlace)
{
    constexpr std::size_t kCount = 6;
    // Each number from 1 to 63 stands for one set of tasks, with bit p saying whether task p
    // moves. Starting at 1 leaves out the empty set.
    for (unsigned set = 1; set < (1u << kCount); ++set) {
        std::vector<std::size_t> positions;
        for (std::size_t position = 0; position < kCount; ++position)
            if ((set >> position) & 1u)
                positions.push_back(position);
        // The place runs up to and including the count, because 6 means after the last task. That
        // makes 7 places for each of the 63 sets, or 441 moves.
        for (std::size_t before = 0; before <= kCount; ++before) {
            std::string moved;
            std::string kept;
            std::size_t keptBefore = 0;
            for (std::size_t position = 0; position < kCount; ++position) {
                const bool isMoved = (set >> position) & 1u;
                (isMoved ? moved : kept) += static_cast<char>('0' + position);
                // Only tasks that stay and stood before the place count towards the insert
                // position. For tasks 1 and 4 moved before 3, the ones staying are 0, 2, 3 and 5;
                // two of them stood before 3, so "14" goes into "0235" at 2 and gives "021435".
                keptBefore += !isMoved && position < before ? 1 : 0;
            }
            std::string expected = kept;
            expected.insert(keptBefore, moved);
            RuruDocument doc = Numbered();
            MoveTasks(doc, positions, before);
            EXPECT_EQ(Order(doc), expected) << "set " << set << " before " << before;
            // Some combinations move nothing and record no step. Undo must then leave the order
            // alone, so the same check holds for them too.
            UndoChange(doc);
            EXPECT_EQ(Order(doc), "012345") << "set " << set << " before " << before;
        }
    }
}

} // namespace
} // namespace ruru
