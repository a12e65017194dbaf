// The import's duplicate index and its growing name buffer: a hash is only a hint, so keys
// that collide, or grow the table past its first size, must still be told apart by their texts.
#include "storage/large_pages.h"
#include "storage/task_key_index.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ruru {
namespace {

std::uint64_t Key(const Task& task)
{
    return KeyHash(TextHash(task.text), CategoryHash(task.category));
}

TEST(TaskKeyIndex, FindsExactlyTheIndexedTextAndCategory)
{
    const std::vector<Task> tasks{{.text = "a.txt", .category = "/"}, {.text = "a.txt", .category = "/Sub/"}};
    TaskKeyIndex index(tasks);
    index.Insert(0, Key(tasks[0]));
    struct Case {
        const char* text;
        const char* category;
        bool found;
    };
    const Case cases[] = {
        {"a.txt", "/", true}, {"a.txt", "/Sub/", false}, {"A.txt", "/", false}, {"a.txt", "", false}};
    for (const Case& c : cases) {
        const Task probe{.text = c.text, .category = c.category};
        EXPECT_EQ(index.Contains(c.text, c.category, Key(probe)), c.found) << c.text << " in " << c.category;
    }
}

// Every key given one hash: a single probe run, in which only the texts can decide.
TEST(TaskKeyIndex, CollidingHashesAreToldApartByText)
{
    std::vector<Task> tasks;
    for (int i = 0; i < 3000; ++i)
        tasks.push_back({.text = "file" + std::to_string(i), .category = "/"});
    constexpr std::uint64_t kSameHash = 42;
    TaskKeyIndex index(tasks);
    for (std::uint32_t position = 0; position < tasks.size(); position += 2)
        index.Insert(position, kSameHash);
    for (std::uint32_t position = 0; position < tasks.size(); ++position)
        EXPECT_EQ(index.Contains(tasks[position].text, "/", kSameHash), position % 2 == 0) << position;
    EXPECT_EQ(index.Count(), tasks.size() / 2);
}

TEST(TaskKeyIndex, GrowingKeepsEveryEntry)
{
    std::vector<Task> tasks;
    for (int i = 0; i < 20000; ++i)
        tasks.push_back({.text = std::to_string(i), .category = "/F" + std::to_string(i % 7) + "/"});
    TaskKeyIndex index(tasks);
    for (std::uint32_t position = 0; position < tasks.size(); ++position)
        index.Insert(position, Key(tasks[position]));
    for (const Task& task : tasks)
        ASSERT_TRUE(index.Contains(task.text, task.category, Key(task))) << task.text;
    const Task absent{.text = "20000", .category = "/F0/"};
    EXPECT_FALSE(index.Contains(absent.text, absent.category, Key(absent)));
}

TEST(LargePageBuffer, KeepsEveryByteAcrossGrowth)
{
    LargePageBuffer buffer;
    std::string expected;
    // Small and large pieces until a few megabytes, so the buffer passes from small blocks to
    // large-page ones.
    const std::size_t sizes[] = {1, 7, 4096, 65'535, 300'000};
    for (std::size_t piece = 0; expected.size() < (std::size_t{5} << 20); ++piece) {
        const std::string bytes(sizes[piece % std::size(sizes)], static_cast<char>('a' + piece % 26));
        buffer.Append(bytes);
        expected += bytes;
        ASSERT_EQ(buffer.View(), expected) << "after " << expected.size() << " bytes";
    }
    EXPECT_TRUE(LargePageBuffer().View().empty());
}

} // namespace
} // namespace ruru
