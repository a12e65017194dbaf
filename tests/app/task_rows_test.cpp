// Rows packed for the list view, long lists in two halves at once: every cell in task order,
// under every filter and every text found, wherever the halves meet, and the same rows when a
// search narrows the last one's.
#include "model/text_rules.h"
#include "view/task_rows.h"

#include <functional>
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

// Every shown task's cells in list order, as one loop over the list would pack them.
void ExpectRows(const platform::ListRows& rows, const std::vector<Task>& tasks,
                const std::function<bool(const Task&)>& shown, const std::string& what)
{
    std::size_t cell = 0;
    for (const Task& task : tasks) {
        if (!shown(task))
            continue;
        for (const std::string_view text : TaskRowCells(task))
            ASSERT_EQ(rows.Cell(cell++), text) << what << ", cell " << cell - 1;
    }
    EXPECT_EQ(rows.CellCount(), cell) << what;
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
        ExpectRows(
            rows, tasks, [&](const Task& task) { return c.category == nullptr || task.category == category; },
            std::to_string(c.tasks) + " tasks, " + category);
    }
}
TEST(TaskRows, FoundTasksInOrderWhetherSearchedWholeOrAmongTheLastFound)
{
    struct Case {
        std::size_t tasks;
        const char* category; // null: every task
        const char* before;   // found first; the search for `typed` narrows within it; null: none
        const char* typed;
    };
    const Case cases[] = {
        {10, nullptr, nullptr, "TASK 1"},        // short: one thread
        {140'000, nullptr, nullptr, "task"},     // every task: searched and packed in halves
        {140'000, nullptr, nullptr, "task 13"},  // searched in halves, few rows
        {140'000, "Home", nullptr, "NNNN"},      // in the notes, within a category
        {140'000, nullptr, "task", "task 7"},    // narrowed from every task
        {140'000, nullptr, "task 1", "task 12"}, // narrowed from a few
        {140'000, "Work", "3", "k 3"},           // narrowed, typed ahead of the text before
        {140'000, nullptr, "task 9", "task 98"}, // narrowed to a few
    };
    for (const Case& c : cases) {
        const std::vector<Task> tasks = Tasks(c.tasks);
        const std::string category = c.category != nullptr ? c.category : "";
        const std::string* inCategory = c.category != nullptr ? &category : nullptr;
        const FindText find = MakeFindText(c.typed);
        FoundRows before;
        if (c.before != nullptr)
            before = FindTaskRows(tasks, inCategory, MakeFindText(c.before));
        const FoundRows found =
            FindTaskRows(tasks, inCategory, find, c.before != nullptr ? &before.positions : nullptr);
        const auto shown = [&](const Task& task) {
            return (inCategory == nullptr || task.category == category) && TaskMatches(task, find);
        };
        const std::string what = std::to_string(c.tasks) + " tasks, " + category + ", " + c.typed;
        ExpectRows(found.rows, tasks, shown, what);
        std::vector<std::uint32_t> positions;
        for (std::size_t at = 0; at < tasks.size(); ++at) {
            if (shown(tasks[at]))
                positions.push_back(static_cast<std::uint32_t>(at));
        }
        EXPECT_EQ(found.positions, positions) << what;
    }
}

} // namespace
} // namespace ruru
