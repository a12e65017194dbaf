// The document changes the editing commands share with `ruru`: numbering from the counter,
// and what renaming, deleting and prioritising a category do to the lists.
#include "model/document_edits.h"

#include <gtest/gtest.h>

namespace ruru {
namespace {

RuruDocument Letters()
{
    RuruDocument doc;
    for (const char* name : {"A", "B", "C"})
        doc.categories.items.push_back(Category{name});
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

TEST(AddNumberedTask, InsertsAfterTheCursorWithTheNextNumber)
{
    RuruDocument doc = Letters();
    doc.taskCounter = 5;
    doc.tasks.Reset();
    doc.tasks.Next(); // on the first task
    AddNumberedTask(doc, Task{.text = "new", .index = 99});
    EXPECT_EQ(doc.taskCounter, 6);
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
    EXPECT_EQ(priorities, (std::vector<std::string>{"4", "1", "4", "3", "1"}));
    EXPECT_EQ(doc.tasks.Points()[0], 4);
    EXPECT_FALSE(HasCategory(doc, "a"));
    EXPECT_TRUE(HasCategory(doc, "A"));
}

} // namespace
} // namespace ruru
