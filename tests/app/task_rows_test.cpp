// Rows packed for the list view, long lists in two halves at once: every cell in task order,
// under every filter, wherever the halves meet.
#include "model/text_rules.h"
#include "view/task_rows.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ruru {
namespace {

std::vector<Task> Tasks(std::size_t count)
{
    std::vector<Task> tasks(count);
    for (std::size_t i = 0; i < count; ++i) {
        Task& task = tasks[i];
        task.text = "task " + std::to_string(i);
        // Three of every four in "Home", the rest spread over "Work" and "Rare".
        task.category = i % 4 != 3 ? "Home" : (i % 400 == 3 ? "Rare" : "Work");
        task.priority = std::to_string(1 + i % 5);
        task.notes = i % 7 == 0 ? std::string(i % 300, 'n') : "";
        task.completed = static_cast<std::int8_t>(i % 3 == 0);
        task.externalFile = i % 11 == 0 ? "/files/" + std::to_string(i) : "";
    }
    return tasks;
}

TEST(TaskRows, EveryShownTaskInOrderWhereverTheListIsSplit)
{
    struct Case {
        std::size_t tasks;
        const char* category; // null: every task
    };
    const Case cases[] = {
        {10, nullptr},        // short: one thread
        {70'001, nullptr},    // long: two halves
        {140'000, "Home"},    // long and filtered, still split
        {140'000, "Work"},    // filtered below the split size
        {140'000, "Rare"},    // a few rows
        {140'000, "Nowhere"}, // none
    };
    for (const Case& c : cases) {
        const std::vector<Task> tasks = Tasks(c.tasks);
        const std::string category = c.category != nullptr ? c.category : "";
        const platform::ListRows rows = PackTaskRows(tasks, c.category != nullptr ? &category : nullptr);
        std::size_t cell = 0;
        for (const Task& task : tasks) {
            if (c.category != nullptr && task.category != category)
                continue;
            for (const std::string_view text : TaskRowCells(task))
                ASSERT_EQ(rows.Cell(cell++), text)
                    << c.tasks << " tasks, " << category << ", cell " << cell - 1;
        }
        EXPECT_EQ(rows.CellCount(), cell) << c.tasks << " tasks, " << category;
    }
}

} // namespace
} // namespace ruru
