// The category rules the dialogs and `ruru category` share, on the cases where they differ
// from a plain list: exact-byte duplicates, renames onto existing names, and the tasks that
// follow their category or fall to "-".
#include "model/category_edits.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ruru {
namespace {

// Checks adding, renaming and deleting a category against small documents built in memory. The
// helpers split the work: one fills the category list, another appends tasks that carry given
// category names, and two read the names back as plain vectors that can be compared whole. A task
// refers to its category by text alone, so a task may name a category the list does not hold. The
// tests therefore compare the category list and the task list separately after an edit, and then
// look at the modified flag or the cursor.
RuruDocument WithCategories(const std::vector<std::string>& names)
{
    RuruDocument doc;
    for (const std::string& name : names)
        doc.categories.items.push_back(Category{name});
    doc.categories.Last();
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
    std::vector<std::string> names;
    for (const Task& task : doc.tasks.Items())
        names.push_back(task.category);
    return names;
}

void AddTasksOf(RuruDocument& doc, const std::vector<std::string>& categories)
{
    for (const std::string& category : categories)
        doc.tasks.Append(Task{.text = "t", .category = category});
}

TEST(AppendNewCategory, RefusesEmptyAndExactDuplicatesOnly)
{
    struct Case {
        std::string name;
        CategoryAdd result;
    };
    // Names are compared byte for byte: "work" differs from "Work" in case and "Work " in its
    // trailing space, so both count as new. "All" and "-" get no special treatment here either.
    const Case cases[] = {
        {"", CategoryAdd::EmptyName},  {"Work", CategoryAdd::Duplicate}, {"work", CategoryAdd::Added},
        {"Work ", CategoryAdd::Added}, {"All", CategoryAdd::Added},      {"-", CategoryAdd::Added},
    };
    for (const Case& c : cases) {
        RuruDocument doc = WithCategories({"Work", "Home"});
        // The cursor is moved off the end on purpose. An insert after the cursor would land at
        // position 1, while an append lands at 2.
        doc.categories.First();
        EXPECT_EQ(AppendNewCategory(doc, c.name), c.result) << "[" << c.name << "]";
        const bool added = c.result == CategoryAdd::Added;
        EXPECT_EQ(Names(doc).size(), added ? 3U : 2U);
        if (added) {
            EXPECT_EQ(Names(doc).back(), c.name) << "appended at the end, whatever the cursor said";
            EXPECT_EQ(doc.categories.cursor, 2);
        }
        EXPECT_EQ(doc.modified, 0) << "the caller decides about modified";
    }
    // With no entries there is no cursor position to start from, and the add must still work.
    RuruDocument none;
    EXPECT_EQ(AppendNewCategory(none, "First"), CategoryAdd::Added);
    EXPECT_EQ(Names(none), std::vector<std::string>{"First"});
}

TEST(RenameCategory, MovesTheEntryToTheEndAndTheTasksAlong)
{
    RuruDocument doc = WithCategories({"A", "B", "C"});
    // The last two tasks, one with an empty category and one naming a category that is not listed,
    // match no rename and must come through unchanged.
    AddTasksOf(doc, {"A", "B", "A", "", "Gone"});
    EXPECT_TRUE(RenameCategory(doc, "A", "D"));
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"B", "C", "D"}));
    EXPECT_EQ(TaskCategories(doc), (std::vector<std::string>{"D", "B", "D", "", "Gone"}));
    EXPECT_EQ(doc.modified, 1);
}

TEST(RenameCategory, OntoAnExistingNameLeavesTwoEntriesThatADeleteRemovesTogether)
{
    RuruDocument doc = WithCategories({"A", "B", "C"});
    AddTasksOf(doc, {"A", "B", "C"});
    EXPECT_TRUE(RenameCategory(doc, "A", "B"));
    // The old "A" entry goes and a new "B" is appended without merging, so the list holds "B"
    // twice. From here on the tasks of both former categories look the same, and the delete below
    // turns both into "-".
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"B", "C", "B"}));
    EXPECT_EQ(TaskCategories(doc), (std::vector<std::string>{"B", "B", "C"}));
    EXPECT_EQ(DeleteCategory(doc, "B"), 2U);
    EXPECT_EQ(Names(doc), std::vector<std::string>{"C"});
    EXPECT_EQ(TaskCategories(doc), (std::vector<std::string>{"-", "-", "C"}));
}

TEST(RenameCategory, TheSameOrAnEmptyNameChangesNothing)
{
    // Each answer gets a fresh document, so a change made by the first could not hide in the
    // second.
    for (const std::string answer : {"A", ""}) {
        RuruDocument doc = WithCategories({"A", "B"});
        AddTasksOf(doc, {"A"});
        EXPECT_FALSE(RenameCategory(doc, "A", answer));
        EXPECT_EQ(Names(doc), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(TaskCategories(doc), std::vector<std::string>{"A"});
        EXPECT_EQ(doc.modified, 0);
    }
}

TEST(DeleteCategory, GivesItsTasksTheDashAndLeavesOthers)
{
    RuruDocument doc = WithCategories({"Work", "Home", "Spare"});
    AddTasksOf(doc, {"Work", "Home", "Work", "", "Elsewhere"});
    EXPECT_EQ(DeleteCategory(doc, "Work"), 1U);
    EXPECT_EQ(Names(doc), (std::vector<std::string>{"Home", "Spare"}));
    EXPECT_EQ(TaskCategories(doc), (std::vector<std::string>{"-", "Home", "-", "", "Elsewhere"}));
    EXPECT_EQ(doc.modified, 1);
    EXPECT_EQ(doc.categories.cursor, 1) << "on the last entry, as the dialog's refill leaves it";

    // A category no task uses only leaves the list.
    EXPECT_EQ(DeleteCategory(doc, "Spare"), 1U);
    EXPECT_EQ(Names(doc), std::vector<std::string>{"Home"});
    // Same list as before the second delete: tasks already moved to "-" stay there.
    EXPECT_EQ(TaskCategories(doc), (std::vector<std::string>{"-", "Home", "-", "", "Elsewhere"}));
}

} // namespace
} // namespace ruru
