// The commands rely on where the cursor stands after each list operation (an add after a
// partial walk inserts there), so each rule is checked by the position it leaves.
#include "model/document.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ruru {
namespace {

// Checks a list that carries its own cursor, using a one-field item so that contents and position
// are easy to compare. A cursor of -1 means that no item is current, which is the state of an
// empty list and of one that was reset. Adding, deleting and stepping all start from the cursor
// and move it, so each test is a sequence in which a step depends on where the previous one
// stopped. The last test clears a whole document.
struct Item {
    std::string name;
};

std::vector<std::string> Names(const CursorList<Item>& list)
{
    std::vector<std::string> names;
    for (const Item& item : list.items)
        names.push_back(item.name);
    return names;
}

// Current gives a null pointer when the cursor is on no item, so that state gets a text of its
// own.
std::string CurrentName(const CursorList<Item>& list)
{
    const Item* item = list.Current();
    return item != nullptr ? item->name : "<none>";
}

// Each Add inserts after the cursor and moves onto the new item, so the names keep their order and
// the cursor ends on the last.
CursorList<Item> ListOf(const std::vector<std::string>& names)
{
    CursorList<Item> list;
    for (const std::string& name : names)
        list.Add().name = name;
    return list;
}

TEST(CursorList, AddInsertsAfterCursorOrAtFront)
{
    CursorList<Item> list = ListOf({"a", "c"});
    EXPECT_EQ(list.cursor, 1);
    list.First();
    list.Add().name = "b";
    EXPECT_EQ(list.cursor, 1);
    list.Reset();
    list.Add().name = "front";
    EXPECT_EQ(list.cursor, 0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"front", "a", "b", "c"}));
    EXPECT_EQ(CurrentName(list), "front");
}

TEST(CursorList, DeleteMovesToPreviousOrNewFirstOrNone)
{
    CursorList<Item> list = ListOf({"a", "b", "c"});
    list.cursor = 2;
    list.Delete();
    EXPECT_EQ(list.cursor, 1);
    EXPECT_EQ(CurrentName(list), "b");
    list.First();
    // There is no item before the first, so the cursor stays at 0, where "b" has moved up.
    list.Delete();
    EXPECT_EQ(list.cursor, 0);
    EXPECT_EQ(CurrentName(list), "b");
    list.Delete();
    EXPECT_EQ(list.cursor, -1);
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(CurrentName(list), "<none>");
    list.Delete(); // on none: nothing happens
    EXPECT_TRUE(list.Empty());

    CursorList<Item> keep = ListOf({"a", "b"});
    // Having items is not enough: without a current one, Delete removes nothing.
    keep.Reset();
    keep.Delete();
    EXPECT_EQ(Names(keep), (std::vector<std::string>{"a", "b"}));
}

TEST(CursorList, NextStopsOnLastAndTraversalAppends)
{
    CursorList<Item> empty;
    EXPECT_FALSE(empty.Next());
    EXPECT_EQ(empty.cursor, -1);
    empty.First();
    EXPECT_EQ(empty.cursor, -1);
    empty.Last();
    EXPECT_EQ(empty.cursor, -1);

    CursorList<Item> list = ListOf({"a", "b"});
    list.Reset();
    int steps = 0;
    // Next refuses to step past the last item and stays on it. That is why the Add further down
    // appends "c" at the end.
    while (list.Next())
        ++steps;
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(list.cursor, 1);
    EXPECT_FALSE(list.Next());
    EXPECT_EQ(list.cursor, 1);
    list.Add().name = "c";
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));

    list.Clear();
    EXPECT_EQ(list.Count(), 0U);
    EXPECT_EQ(list.cursor, -1);
}

TEST(ClearDocument, EmptiesListsAndKeepsOtherFields)
{
    RuruDocument doc;
    doc.tasks.Add(Task{.text = "t"});
    doc.categories.Add().name = "c";
    doc.header = "ruru v0.1";
    // The header and the counter are not list contents, so both must survive the clearing.
    doc.taskCounter = 7;
    ClearDocument(doc);
    EXPECT_TRUE(doc.tasks.Empty());
    EXPECT_TRUE(doc.categories.Empty());
    EXPECT_EQ(doc.tasks.Cursor(), -1);
    EXPECT_EQ(doc.categories.cursor, -1);
    EXPECT_EQ(doc.header, "ruru v0.1");
    EXPECT_EQ(doc.taskCounter, 7);
}

} // namespace
} // namespace ruru
