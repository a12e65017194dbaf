// A row finds its task only by four texts, so the cases are about ties, stale texts and a
// failed walk, each checked by where the cursor ends and what taskCounter says.
#include "model/document.h"

#include <gtest/gtest.h>

namespace ruru {
namespace {

Task MakeTask(const char* text, const char* category, const char* priority, const char* notes,
              std::int8_t completed, std::int32_t index)
{
    Task task;
    task.text = text;
    task.category = category;
    task.priority = priority;
    task.notes = notes;
    task.completed = completed;
    task.index = index;
    return task;
}

// The first two tasks share text, category, priority and notes and differ only in completed and
// index, so a row showing either one fits both.
RuruDocument ThreeTasks()
{
    RuruDocument doc;
    // The elements of the braced list are const, so the loop takes each by value; the move then
    // empties only that copy.
    for (Task task : {MakeTask("buy", "home", "2", "milk", 0, 1), MakeTask("buy", "home", "2", "milk", 1, 2),
                      MakeTask("call", "work", "1", "", 0, 3)})
        doc.tasks.Append(std::move(task));
    // Starts the cursor on position 2, so a test that expects position 0 passes only if the search
    // moves it.
    doc.tasks.Last();
    return doc;
}

TEST(FindSelectedTask, FindsFirstTaskAgreeingInFourFields)
{
    RuruDocument doc = ThreeTasks();
    // The second row shows the second task, but both agree in the four texts.
    const RowTexts row{"buy", "home", "2", "milk"};
    EXPECT_TRUE(FindSelectedTask(doc, 1, &row));
    EXPECT_EQ(doc.tasks.Cursor(), 0);
    // The counter takes the row number passed in, 1, not the position of the task found, 0.
    EXPECT_EQ(doc.taskCounter, 1);
    EXPECT_EQ(doc.rowText, "buy");
    EXPECT_EQ(doc.rowNotes, "milk");

    const RowTexts last{"call", "work", "1", ""};
    EXPECT_TRUE(FindSelectedTask(doc, 2, &last));
    EXPECT_EQ(doc.tasks.Cursor(), 2);
}

TEST(FindSelectedTask, EachFieldMustMatchExactly)
{
    // Each row departs from the first two tasks in one field only, by letter case or a trailing
    // blank.
    const RowTexts misses[] = {
        {"Buy", "home", "2", "milk"},
        {"buy", "Home", "2", "milk"},
        {"buy", "home", "2 ", "milk"},
        {"buy", "home", "2", "milk "},
    };
    for (const RowTexts& row : misses) {
        RuruDocument doc = ThreeTasks();
        // Without this the cursor would already stand on 2, and the check below could not tell a
        // full walk from none.
        doc.tasks.First();
        EXPECT_FALSE(FindSelectedTask(doc, 0, &row)) << row.text << "|" << row.category;
        EXPECT_EQ(doc.tasks.Cursor(), 2) << "a failed walk ends on the last task";
        EXPECT_EQ(doc.taskCounter, 0);
    }
}

TEST(FindSelectedTask, NoCurrentRowUsesPreviousTexts)
{
    RuruDocument doc = ThreeTasks();
    const RowTexts row{"call", "work", "1", ""};
    // This search leaves its row's texts in doc, which the two later calls fall back on.
    ASSERT_TRUE(FindSelectedTask(doc, 2, &row));
    doc.tasks.First();
    // These texts would match position 0, so ending on 2 shows that row -1 leaves them unread.
    const RowTexts ignored{"buy", "home", "2", "milk"};
    EXPECT_TRUE(FindSelectedTask(doc, -1, &ignored));
    EXPECT_EQ(doc.tasks.Cursor(), 2);
    EXPECT_EQ(doc.taskCounter, -1);
    EXPECT_EQ(doc.rowText, "call");

    doc.tasks.First();
    // A null row falls back on the kept texts too, even with a valid row number, which the counter
    // still takes.
    EXPECT_TRUE(FindSelectedTask(doc, 1, nullptr));
    EXPECT_EQ(doc.tasks.Cursor(), 2);
    EXPECT_EQ(doc.taskCounter, 1);
}

TEST(FindSelectedTask, EmptyListFailsWithCursorOnNone)
{
    RuruDocument doc;
    const RowTexts row{"", "", "", ""};
    EXPECT_FALSE(FindSelectedTask(doc, 0, &row));
    EXPECT_EQ(doc.tasks.Cursor(), -1);
    EXPECT_EQ(doc.taskCounter, 0);
}

TEST(FindSelectedTask, NextAddInsertsAfterFoundTask)
{
    RuruDocument doc = ThreeTasks();
    const RowTexts row{"buy", "home", "2", "milk"};
    ASSERT_TRUE(FindSelectedTask(doc, 0, &row));
    // With the cursor on 0 the new task lands at 1, and the second "buy" shifts to 2 with its
    // index still 2.
    doc.tasks.Add(Task{.text = "inserted"});
    EXPECT_EQ(doc.tasks.Items()[1].text, "inserted");
    EXPECT_EQ(doc.tasks.Items()[2].index, 2);
}

} // namespace
} // namespace ruru
