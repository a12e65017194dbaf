// The task list must behave as a plain cursor list of records, and the completion figures it
// keeps beside them must equal what the records say after any sequence of changes.
#include "model/task_list.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace ruru {
namespace {

// Several of these are not plain digits from 1 to 5, so the kept points must agree with TaskPoints
// on odd texts as well.
const std::vector<std::string> kPriorities = {"1", "2", "3", "4", "5", "", "-", "x", "-3", " 9z"};

Task RandomTask(std::mt19937& random, int serial)
{
    // completed runs from -1 to 2. The cast to int comes before the subtraction because random()
    // is unsigned, and 0 - 1 would wrap to a huge number.
    return Task{.text = "t" + std::to_string(serial),
                .priority = kPriorities[random() % kPriorities.size()],
                .index = serial,
                .completed = static_cast<std::int8_t>(static_cast<int>(random() % 4) - 1)};
}

void ExpectSameAsShadow(const TaskList& tasks, const CursorList<Task>& shadow, int step)
{
    // The counts are compared before the records because the loop below uses the shadow's count to
    // index the list and both rows of figures.
    ASSERT_EQ(tasks.Count(), shadow.Count()) << "step " << step;
    ASSERT_EQ(tasks.Cursor(), shadow.cursor) << "step " << step;
    ASSERT_EQ(tasks.Points().size(), tasks.Count()) << "step " << step;
    ASSERT_EQ(tasks.CompletedFlags().size(), tasks.Count()) << "step " << step;
    for (std::size_t i = 0; i < shadow.Count(); ++i) {
        const Task& task = tasks[i];
        ASSERT_EQ(task.index, shadow.items[i].index) << "step " << step;
        ASSERT_EQ(task.priority, shadow.items[i].priority) << "step " << step;
        ASSERT_EQ(task.completed, shadow.items[i].completed) << "step " << step;
        // The points are worked out afresh from the record's priority, so a figure that a change
        // forgot to renew shows at the step that caused it.
        ASSERT_EQ(tasks.Points()[i], TaskPoints(task.priority)) << "step " << step << " position " << i;
        ASSERT_EQ(tasks.CompletedFlags()[i], task.completed) << "step " << step << " position " << i;
    }
}

TEST(TaskList, FiguresStayInStepWithTheRecordsThroughEveryChange)
{
    std::mt19937 random(42);
    TaskList tasks;
    // The shadow is the plain list without figures. Each step makes the same change to both, and
    // the shadow says what the records and the cursor should be.
    CursorList<Task> shadow;
    int serial = 0;
    for (int step = 0; step < 5000; ++step) {
        switch (random() % 13) {
        case 0:
        case 1: {
            const Task task = RandomTask(random, ++serial);
            tasks.Add(task);
            shadow.Add() = task;
            break;
        }
        case 2: {
            const Task task = RandomTask(random, ++serial);
            tasks.Append(task);
            // Pushed straight into items because Append, unlike Add, goes to the end and leaves
            // the cursor where it is.
            shadow.items.push_back(task);
            break;
        }
        case 3:
            // Can be drawn while there is no current record, as at the start; both lists must then
            // behave alike.
            tasks.Delete();
            shadow.Delete();
            break;
        case 4: {
            const Task task = RandomTask(random, 0);
            // Called without asking whether there is a current record. The shadow stays unchanged
            // when there is none, so EditCurrent must do nothing then.
            tasks.EditCurrent([&](Task& t) {
                t.priority = task.priority;
                t.completed = task.completed;
            });
            if (Task* current = shadow.Current()) {
                current->priority = task.priority;
                current->completed = task.completed;
            }
            break;
        }
        case 5:
            // An empty list has no position to edit, and the % below would divide by zero.
            if (!shadow.Empty()) {
                const std::size_t at = random() % shadow.Count();
                const Task task = RandomTask(random, 0);
                tasks.EditAt(at, [&](Task& t) { t.priority = task.priority; });
                shadow.items[at].priority = task.priority;
            }
            break;
        case 6: {
            // 0 becomes 1, and each other value, -1 and 2 included, becomes 0.
            const auto flip = [](Task& t) { t.completed = static_cast<std::int8_t>(t.completed == 0); };
            tasks.EditEach(flip);
            std::for_each(shadow.items.begin(), shadow.items.end(), flip);
            break;
        }
        case 7: {
            // order[i] is the old position of the record that goes to place i: {2, 0, 1} turns a,
            // b, c into c, a, b.
            std::vector<std::uint32_t> order(shadow.Count());
            std::iota(order.begin(), order.end(), 0U);
            std::shuffle(order.begin(), order.end(), random);
            std::vector<Task> reordered;
            for (const std::uint32_t from : order)
                reordered.push_back(shadow.items[from]);
            // Only the items are replaced and the shadow's cursor keeps its number, so Reorder
            // must leave the cursor at the same position.
            shadow.items = reordered;
            tasks.Reorder(order);
            break;
        }
        case 8:
            // Clears about once in 260 steps, so that the lists have time to grow in between.
            if (random() % 20 == 0) {
                tasks.Clear();
                shadow.Clear();
            }
            break;
        case 10: {
            // A few positions, in order and without repeats, removed in one pass.
            std::vector<std::size_t> positions;
            for (std::size_t i = 0; i < shadow.Count(); ++i) {
                if (random() % 4 == 0)
                    positions.push_back(i);
            }
            tasks.DeleteAt(positions);
            // Erased from the back, because each erase shifts the records after it. Going forwards
            // with {1, 3}, the second erase would hit the record that had been at 4.
            for (auto at = positions.rbegin(); at != positions.rend(); ++at)
                shadow.items.erase(shadow.items.begin() + static_cast<std::ptrdiff_t>(*at));
            // DeleteAt leaves the cursor on the last record, even when no position was drawn.
            shadow.Last();
            break;
        }
        case 9:
            tasks.Next();
            shadow.Next();
            break;
        case 11: {
            // Some records kept in their order, some dropped, others' records woven in between.
            TaskList others;
            std::vector<std::uint32_t> plan;
            std::vector<Task> woven;
            // Goes one round past the last record, so that others' records can also come after it,
            // or into an empty list.
            for (std::size_t i = 0; i <= shadow.Count(); ++i) {
                while (random() % 3 == 0) {
                    const Task task = RandomTask(random, ++serial);
                    // An entry with kFromOthers set takes a record from others, and one without it
                    // takes a record of the list itself. The count is read before Append, so it is
                    // the position the new record is about to get.
                    plan.push_back(TaskList::kFromOthers | static_cast<std::uint32_t>(others.Count()));
                    others.Append(task);
                    woven.push_back(task);
                }
                // About one record in four is left out of the plan, and Weave must drop it.
                if (i < shadow.Count() && random() % 4 != 0) {
                    plan.push_back(static_cast<std::uint32_t>(i));
                    woven.push_back(shadow.items[i]);
                }
            }
            tasks.Weave(plan, others);
            shadow.items = woven;
            shadow.Last();
            break;
        }
        default:
            if (random() % 2 == 0) {
                tasks.First();
                shadow.First();
            } else {
                tasks.Reset();
                shadow.Reset();
            }
            break;
        }
        ExpectSameAsShadow(tasks, shadow, step);
    }
}

TEST(TaskList, AppendWithDropsARecordItsFillRefuses)
{
    TaskList tasks;
    EXPECT_TRUE(tasks.AppendWith([](Task& task) {
        task.priority = "4";
        return true;
    }));
    // The refused fill has already written its priority. Neither the record nor its points may
    // stay, so the count remains 1 and the only figure is the 4 from the first call.
    EXPECT_FALSE(tasks.AppendWith([](Task& task) {
        task.priority = "5";
        return false;
    }));
    ASSERT_EQ(tasks.Count(), 1U);
    EXPECT_EQ(tasks.Points().size(), 1U);
    EXPECT_EQ(tasks.Points()[0], 4);
    EXPECT_EQ(tasks.Cursor(), -1) << "appending leaves the cursor alone";
}

TEST(TaskList, ReserveShowsTheNewStorageBeforeTheRecordsMoveIn)
{
    TaskList tasks;
    // Texts of this length do not fit inside the string object itself, so reading one after the
    // move shows that its separate storage came along.
    for (const char* priority : {"1", "3", "5"})
        tasks.Append(Task{.text = std::string("a task long enough to live on the heap ") + priority,
                          .priority = priority});
    tasks.First();
    tasks.Next();
    const void* seen = nullptr;
    std::size_t seenBytes = 0;
    // The callback gets the start and size of the new storage while the old one is still in use.
    // After the call the records must lie at exactly that address.
    tasks.Reserve(1000, [&](const void* begin, std::size_t bytes) {
        EXPECT_NE(tasks.Items().data(), begin) << "the records have not moved yet";
        seen = begin;
        seenBytes = bytes;
    });
    EXPECT_EQ(seen, tasks.Items().data());
    EXPECT_GE(seenBytes, 1000 * sizeof(Task));
    ASSERT_EQ(tasks.Count(), 3U);
    EXPECT_EQ(tasks[2].text, "a task long enough to live on the heap 5");
    EXPECT_EQ(tasks.Cursor(), 1);
    EXPECT_EQ(tasks.Points()[2], 5);

    int calls = 0;
    // The first call made room for 1000 records, so asking for 500 needs no new storage and the
    // callback is not run.
    tasks.Reserve(500, [&](const void*, std::size_t) { ++calls; });
    EXPECT_EQ(calls, 0) << "nothing moves when the room is there";
}

} // namespace
} // namespace ruru
