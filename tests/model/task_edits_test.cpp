// Adding, marking and removing tasks as the program's commands do: where a new task goes, the
// number it gets, and that every change marks the document modified.
#include "model/task_edits.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ruru {
namespace {

RuruDocument Loaded(const std::vector<std::string>& texts, std::int32_t counter)
{
    RuruDocument doc;
    // Each task gets the index 7, a number that the counters in these tests never give, so a kept
    // index can be told from a new one.
    for (const std::string& text : texts)
        doc.tasks.Append(Task{.text = text, .index = 7});
    doc.tasks.Last(); // where a load leaves it
    doc.taskCounter = counter;
    return doc;
}

std::vector<std::string> Texts(const RuruDocument& doc)
{
    std::vector<std::string> texts;
    for (const Task& task : doc.tasks.Items())
        texts.push_back(task.text);
    return texts;
}

TEST(AddNumberedTask, AppendsAfterALoadAndNumbersFromTheCounter)
{
    RuruDocument doc = Loaded({"a", "b", "c"}, 3);
    // The result is the zero-based position, and the index is the counter after it has gone up by
    // one: counter 3 gives position 3 and index 4, the next call position 4 and index 5.
    EXPECT_EQ(AddNumberedTask(doc, Task{.text = "d", .priority = "2", .index = 99}), 3U);
    EXPECT_EQ(AddNumberedTask(doc, Task{.text = "d"}), 4U);
    EXPECT_EQ(Texts(doc), (std::vector<std::string>{"a", "b", "c", "d", "d"}));
    EXPECT_EQ(doc.tasks[3].index, 4) << "the counter numbers the task, not what it carried";
    EXPECT_EQ(doc.tasks[4].index, 5);
    EXPECT_EQ(doc.tasks.Points()[3], 2);
    EXPECT_EQ(doc.taskCounter, 5);
    EXPECT_EQ(doc.modified, 1);
}

TEST(AddNumberedTask, InsertsAfterTheCursorTask)
{
    // After a look-up of row 1 (the second task) the cursor is there and the counter says 1.
    RuruDocument doc = Loaded({"a", "b", "c"}, 3);
    const RowTexts row{"b", "", "", ""};
    ASSERT_TRUE(FindSelectedTask(doc, 1, &row));
    // The cursor is at 1, so the task goes to position 2, before "c". The look-up had set the
    // counter back from 3 to 1, so the new index is 2 and not 4.
    EXPECT_EQ(AddNumberedTask(doc, Task{.text = "new"}), 2U);
    EXPECT_EQ(Texts(doc), (std::vector<std::string>{"a", "b", "new", "c"}));
    EXPECT_EQ(doc.tasks[2].index, 2);

    RuruDocument empty;
    EXPECT_EQ(AddNumberedTask(empty, Task{.text = "only"}), 0U);
    EXPECT_EQ(empty.tasks[0].index, 1);
}

TEST(EditTask, WritesTheSixFieldsAndKeepsTheIndex)
{
    RuruDocument doc = Loaded({"a", "b"}, 2);
    const Task fields{.text = "new",
                      .notes = "n",
                      .category = "Work",
                      .priority = "5",
                      .externalFile = "/tmp/x",
                      .index = 99,
                      .completed = 1};
    EditTask(doc, 1, fields);
    const Task& task = doc.tasks[1];
    EXPECT_EQ(task.text, "new");
    EXPECT_EQ(task.notes, "n");
    EXPECT_EQ(task.category, "Work");
    EXPECT_EQ(task.externalFile, "/tmp/x");
    // The task keeps the 7 it was loaded with; the 99 in fields is ignored.
    EXPECT_EQ(task.index, 7);
    // Priority and completion are read from the figures kept beside the records, which the edit
    // must renew as well.
    EXPECT_EQ(doc.tasks.Points()[1], 5);
    EXPECT_EQ(doc.tasks.CompletedFlags()[1], 1);
    EXPECT_EQ(doc.tasks[0].text, "a");
    EXPECT_EQ(doc.modified, 1);
}

TEST(SetTaskCompleted, SetsTheValueAndTheTally)
{
    RuruDocument doc = Loaded({"a", "b"}, 2);
    // Starts from 2, which is neither of the usual values: code that merely flipped the flag
    // between zero and one would give 0 here, not 1.
    doc.tasks.EditAt(1, [](Task& task) { task.completed = 2; });
    SetTaskCompleted(doc, 1, 1);
    EXPECT_EQ(doc.tasks[1].completed, 1);
    EXPECT_EQ(doc.tasks.CompletedFlags()[1], 1);
    EXPECT_EQ(doc.tasks[0].completed, 0);
    EXPECT_EQ(doc.modified, 1);
    SetTaskCompleted(doc, 1, 0);
    EXPECT_EQ(doc.tasks[1].completed, 0);
}

TEST(DeleteTasks, RemovesEachNamedPositionOnceWhateverTheOrder)
{
    struct Case {
        std::vector<std::size_t> positions;
        std::vector<std::string> left;
    };
    // Positions mean places in the list before any removal. For {3, 1, 3} "b" and "d" go; taking
    // out 1 first and then 3 as it stands would remove "e" instead of "d".
    const Case cases[] = {
        {{0}, {"b", "c", "d", "e"}}, {{4}, {"a", "b", "c", "d"}},     {{3, 1, 3}, {"a", "c", "e"}},
        {{0, 1, 2, 3, 4}, {}},       {{}, {"a", "b", "c", "d", "e"}},
    };
    for (const Case& c : cases) {
        RuruDocument doc = Loaded({"a", "b", "c", "d", "e"}, 5);
        doc.tasks.First();
        DeleteTasks(doc, c.positions);
        EXPECT_EQ(Texts(doc), c.left);
        // The cursor ends on the last task left. When none is left the size 0 gives -1, which
        // means no current task.
        EXPECT_EQ(doc.tasks.Cursor(), static_cast<std::ptrdiff_t>(c.left.size()) - 1);
        EXPECT_EQ(doc.tasks.Points().size(), c.left.size());
        // Holds for the case with no positions too: the command marks the document even when it
        // removes nothing.
        EXPECT_EQ(doc.modified, 1);
        EXPECT_EQ(doc.taskCounter, 5) << "the counter never goes back";
    }
}

} // namespace
} // namespace ruru
