// The sorts must give the order of the literal quicksort on every input, so most cases here
// compare with the transcription in reference_sort.h; the fixed tables pin the known orders.
#include "model/document_edits.h"
#include "model/sort_range.h"
#include "reference_sort.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace ruru {
namespace {

// Task i (1-based) carries the index i, so an order reads as the T1, T2, ... names.
RuruDocument DocumentWithTexts(const std::vector<std::string>& texts)
{
    RuruDocument doc;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The note repeats the index ("note 2" for task 2), so a test can tell that a record's
        // other fields moved together with its text.
        doc.tasks.Append(Task{.text = texts[i],
                              .notes = "note " + std::to_string(i + 1),
                              .index = static_cast<std::int32_t>(i + 1)});
    }
    // Appending leaves the cursor alone, so it is put on the first task here. A test that finds it
    // elsewhere after a sort knows that the sort moved it.
    doc.tasks.First();
    return doc;
}

// Reads an order as the places the tasks had at the start: "b", "a", "c" sorted ascending gives 2,
// 1, 3. Tasks with equal texts stay distinguishable, so a different order among ties shows too.
std::vector<int> Indexes(const std::vector<Task>& tasks)
{
    std::vector<int> order;
    for (const Task& task : tasks)
        order.push_back(task.index);
    return order;
}

const char* Named(SortDirection direction)
{
    return direction == SortDirection::Descending ? "descending" : "ascending";
}

// The engine's order against the reference's on the same texts, one direction.
void ExpectSameAsReference(const std::vector<std::string>& texts, SortDirection direction)
{
    RuruDocument doc = DocumentWithTexts(texts);
    // Copied before SortTasks runs, so both sorts start from the same order. That matters because,
    // among equal keys, the starting order decides the result.
    std::vector<Task> expected = doc.tasks.Items();
    test::ReferenceSortList(expected, direction == SortDirection::Descending, &test::TaskKey);
    SortTasks(doc, direction);
    // A failed ASSERT leaves only this helper, so a caller's loop goes on with its next input. The
    // failure message reads texts.front(), so callers must pass at least one text.
    ASSERT_EQ(Indexes(doc.tasks.Items()), Indexes(expected))
        << "n=" << texts.size() << " " << Named(direction) << " first text=" << texts.front();
}

void ExpectSameAsReferenceBothWays(const std::vector<std::string>& texts)
{
    ExpectSameAsReference(texts, SortDirection::Ascending);
    ExpectSameAsReference(texts, SortDirection::Descending);
}

struct OrderCase {
    std::vector<std::string> texts;
    SortDirection direction;
    std::vector<int> expected; // task indexes, 1-based, in the sorted order
};

TEST(SortTasks, KnownOrders)
{
    using enum SortDirection;
    // Equal keys do not keep their input order: five times "e" comes out as 2, 5, 4, 1, 3 in both
    // directions, and "x", "X" comes out swapped. The numbers pin that order among ties, so a
    // stable sort would fail here.
    const std::vector<OrderCase> cases = {
        {{"b", "a", "c", "a"}, Ascending, {2, 4, 1, 3}},
        {{"b", "a", "c", "a"}, Descending, {3, 1, 4, 2}},
        {{"x", "X"}, Ascending, {2, 1}},
        {{"x", "X"}, Descending, {2, 1}},
        {{"x", "X", "x"}, Ascending, {2, 3, 1}},
        {{"x", "X", "x"}, Descending, {2, 3, 1}},
        {{"e", "e", "e", "e", "e"}, Ascending, {2, 5, 4, 1, 3}},
        {{"e", "e", "e", "e", "e"}, Descending, {2, 5, 4, 1, 3}},
        {{"a", "b"}, Ascending, {1, 2}},
        {{"a", "b"}, Descending, {2, 1}},
        // Digits are characters, not numbers; letter case is folded.
        {{"9", "10"}, Ascending, {2, 1}},
        {{"2B", "2a"}, Ascending, {2, 1}},
        {{"Zebra", "apple"}, Ascending, {2, 1}},
        // 0xC0..0xDF fold whole: 0xC9 sorts as 0xE9, 0xDF as 0xFF (after 0xFE).
        {{"\xC9", "\xEA", "\xE8"}, Ascending, {3, 1, 2}},
        {{"\xDF", "\xFE"}, Ascending, {2, 1}},
        {{"\xD7", "\xF6"}, Ascending, {2, 1}},
        // Bytes above 0x7F are not negative.
        {{"\x80", "z"}, Ascending, {2, 1}},
        // The empty text is the smallest key.
        {{"b", "", "a"}, Ascending, {2, 3, 1}},
        {{"b", "", "a"}, Descending, {1, 3, 2}},
        {{"ab", "a"}, Ascending, {2, 1}},
    };
    for (const OrderCase& c : cases) {
        RuruDocument doc = DocumentWithTexts(c.texts);
        std::vector<Task> reference = doc.tasks.Items();
        test::ReferenceSortList(reference, c.direction == SortDirection::Descending, &test::TaskKey);
        // The table checks the transcription as well as the engine. A mistake in the reference
        // would otherwise carry over into the tests below that have nothing else to compare with.
        EXPECT_EQ(Indexes(reference), c.expected)
            << "reference: " << c.texts.front() << " " << Named(c.direction);
        SortTasks(doc, c.direction);
        EXPECT_EQ(Indexes(doc.tasks.Items()), c.expected) << c.texts.front() << " " << Named(c.direction);
        EXPECT_TRUE(doc.modified);
    }
}

TEST(SortTasks, MovesWholeRecordsAndLeavesCursorOnLast)
{
    RuruDocument doc = DocumentWithTexts({"b", "a", "c"});
    // Position 1 is the task "a", which ascending order brings to the front. The fields marked
    // here are therefore looked for at position 0 after the sort.
    doc.tasks.EditAt(1, [](Task& task) {
        task.category = "home";
        task.priority = "3";
        task.completed = 1;
        task.externalFile = "a.png";
    });
    SortTasks(doc, SortDirection::Ascending);
    const Task& first = doc.tasks.Items()[0];
    EXPECT_EQ(first.text, "a");
    EXPECT_EQ(first.notes, "note 2");
    EXPECT_EQ(first.category, "home");
    EXPECT_EQ(first.priority, "3");
    EXPECT_EQ(first.completed, 1);
    EXPECT_EQ(first.externalFile, "a.png");
    EXPECT_EQ(first.index, 2);
    // The completion figures travel with their records.
    EXPECT_EQ(doc.tasks.Points()[0], 3);
    EXPECT_EQ(doc.tasks.CompletedFlags()[0], 1);
    // The second place now holds "b", which was made without a priority; such a task counts 2
    // points.
    EXPECT_EQ(doc.tasks.Points()[1], 2);
    EXPECT_EQ(doc.tasks.Cursor(), 2);
    // Add inserts after the cursor, so the new task lands at the end only because the sort left
    // the cursor on the last record.
    doc.tasks.Add(Task{.text = "new"});
    EXPECT_EQ(doc.tasks.Items().back().text, "new");
}

TEST(SortTasks, ShortListsOnlyMarkModified)
{
    for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
        RuruDocument empty;
        SortTasks(empty, direction);
        EXPECT_TRUE(empty.modified);
        EXPECT_EQ(empty.tasks.Cursor(), -1);

        RuruDocument one = DocumentWithTexts({"only"});
        // The helper left the cursor on the only task. Reset takes it to -1, so a move made by the
        // sort would be seen.
        one.tasks.Reset();
        SortTasks(one, direction);
        EXPECT_TRUE(one.modified);
        EXPECT_EQ(one.tasks.Cursor(), -1) << "a one-task sort does not move the cursor";
    }
}

TEST(SortCategories, SortsNamesAndEndsOnLastCategory)
{
    RuruDocument doc;
    for (const char* name : {"b", "A", "c"})
        doc.categories.Add().name = name;
    doc.categories.First();
    SortCategories(doc, SortDirection::Descending);
    ASSERT_EQ(doc.categories.Count(), 3U);
    EXPECT_EQ(doc.categories.items[0].name, "c");
    EXPECT_EQ(doc.categories.items[1].name, "b");
    EXPECT_EQ(doc.categories.items[2].name, "A");
    EXPECT_EQ(doc.categories.cursor, 2);
    EXPECT_TRUE(doc.modified);

    // Starts from the descending order that the first sort left, so this one has to turn the whole
    // list round.
    SortCategories(doc, SortDirection::Ascending);
    EXPECT_EQ(doc.categories.items[0].name, "A");
    EXPECT_EQ(doc.categories.items[2].name, "c");

    RuruDocument single;
    single.categories.Add().name = "x";
    // From the same start, a one-task sort of tasks leaves the cursor at -1, while here it must
    // end on the only category, at 0.
    single.categories.Reset();
    SortCategories(single, SortDirection::Ascending);
    EXPECT_EQ(single.categories.cursor, 0) << "the box refill traverses the list";
    EXPECT_TRUE(single.modified);
}

TEST(SortCategories, MatchesReferenceOnEqualNames)
{
    for (const bool descending : {false, true}) {
        RuruDocument doc;
        std::vector<Category> expected;
        for (int i = 0; i < 40; ++i) {
            Category& category = doc.categories.Add();
            // Six spellings repeat over the 40 names: i = 0 to 5 gives "Work", "work ", "home",
            // "Work ", "work", "home ". Names that differ only in case are equal keys, so the
            // sequence of their spellings shows the order among ties.
            category.name = (i % 3 == 0 ? "Work" : i % 3 == 1 ? "work" : "home");
            category.name += std::string(static_cast<std::size_t>(i % 2), ' ');
        }
        expected = doc.categories.items;
        test::ReferenceSortList(expected, descending, &test::CategoryKey);
        // Names are not unique, so compare the exact name sequence.
        SortCategories(doc, descending ? SortDirection::Descending : SortDirection::Ascending);
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(doc.categories.items[i].name, expected[i].name) << i;
    }
}

TEST(SortTasks, EqualKeysOfEveryLengthMatchReference)
{
    // With nothing but equal keys the result depends only on how the sort splits and swaps, not on
    // what it compares. Each length up to 300 is tried because the splits change with the length.
    for (std::size_t n = 1; n <= 300; ++n) {
        std::vector<std::string> texts(n, "same");
        // Case variants are equal keys too.
        for (std::size_t i = 0; i < n; i += 3)
            texts[i] = "SAME";
        ExpectSameAsReferenceBothWays(texts);
    }
}

TEST(SortTasks, FewDistinctKeysMatchReference)
{
    // Case variants stand side by side, so a window of neighbouring entries often holds texts that
    // differ but are equal keys, such as "a" and "A" or 0xC0 and 0xE0.
    const std::vector<std::string> pool = {"", "a", "A", "b", "B", "ab", "Ab", "\xC0", "\xE0", "z"};
    // The seed is fixed and the numbers are reduced with %, not with a library distribution, whose
    // results may differ between standard libraries. Each run therefore tries the same inputs.
    std::mt19937 random(12345);
    for (int round = 0; round < 400; ++round) {
        const std::size_t distinct = 1 + random() % 5;
        // Keeps the window inside the pool: with 10 entries and distinct = 5, first is 0 to 5, and
        // a window from 5 ends on the last entry, 9.
        const std::size_t first = random() % (pool.size() - distinct + 1);
        const std::size_t n = 2 + random() % 200;
        std::vector<std::string> texts(n);
        for (std::string& text : texts)
            text = pool[first + random() % distinct];
        ExpectSameAsReferenceBothWays(texts);
    }
}

TEST(SortTasks, ManyDistinctKeysMatchReference)
{
    std::mt19937 random(777);
    for (int round = 0; round < 100; ++round) {
        const std::size_t n = 2 + random() % 400;
        std::vector<std::string> texts(n);
        for (std::string& text : texts) {
            // Lengths run from 0 to 11, so empty texts and keys that are the start of another key
            // both turn up.
            const std::size_t length = random() % 12;
            // The literal holds ten bytes, so % 10 never picks its closing NUL.
            for (std::size_t i = 0; i < length; ++i)
                text.push_back(static_cast<char>("aAbBcC \xC1\xE1\xFF"[random() % 10]));
        }
        ExpectSameAsReferenceBothWays(texts);
    }
}

// Keys are ranked eight bytes at a time: shared starts of every length around those steps,
// keys ending inside a step, and a NUL byte (which must not equal a missing byte).
TEST(SortTasks, KeysSharingLongStartsMatchReference)
{
    std::mt19937 random(4242);
    for (std::size_t shared = 0; shared <= 25; ++shared) {
        const std::string start = std::string("Water the plants, then the garden").substr(0, shared);
        std::vector<std::string> texts;
        for (int i = 0; i < 60; ++i) {
            std::string text = start;
            // Tails of 0 to 3 bytes make keys end on both sides of a step: with shared = 7 they
            // are 7 to 10 bytes long, around the first boundary at 8.
            const std::size_t tail = random() % 4;
            // The literal's four characters are a, A, NUL and b; the octal escape stops before b,
            // which is no octal digit.
            for (std::size_t at = 0; at < tail; ++at)
                text.push_back("aA\0b"[random() % 4]);
            texts.push_back(text);
        }
        // The random tails may miss this pair, so it is added for each shared length: one key that
        // goes on with a NUL and one that simply stops there.
        texts.push_back(start + std::string(1, '\0'));
        texts.push_back(start);
        ExpectSameAsReferenceBothWays(texts);
    }
}

TEST(SortTasks, SortedAndReversedInputsMatchReference)
{
    for (std::size_t n = 2; n <= 260; n += 7) {
        std::vector<std::string> texts(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Runs of three equal keys with alternating case: sorted up to case.
            const std::size_t key = i / 3;
            // The key is written as two letters in base 26, so text order follows number order: i
            // = 77 gives key 25, "Az", and i = 78 gives key 26, "ba".
            texts[i] = std::string(1, static_cast<char>((i % 2 ? 'A' : 'a') + key / 26)) +
                       static_cast<char>('a' + key % 26);
        }
        ExpectSameAsReferenceBothWays(texts);
        std::reverse(texts.begin(), texts.end());
        ExpectSameAsReferenceBothWays(texts);
    }
}

// The engine must not recurse per partition: equal keys alone would need n - 1 levels.
TEST(SortRanks, LongEqualAndFewDistinctRunsAreSortedPermutations)
{
    for (const SortDirection rule : {SortDirection::Ascending, SortDirection::Descending}) {
        for (const std::uint32_t distinct : {1U, 2U, 10U}) {
            const std::size_t n = 200000;
            std::vector<std::uint32_t> ranks(n);
            // With distinct = 10 the ranks run 0, 9, 8 down to 1 and start again, with 2 they
            // alternate between 0 and 1, and with 1 they are all equal.
            for (std::size_t i = 0; i < n; ++i)
                ranks[i] = static_cast<std::uint32_t>((i * 7919) % distinct);
            const std::vector<std::uint32_t> order = SortRanks(ranks, rule);
            ASSERT_EQ(order.size(), n);
            // The order has n entries and none may repeat, so no item is lost or doubled. The
            // order among equal ranks is not checked here.
            std::vector<bool> seen(n);
            for (std::size_t i = 0; i < n; ++i) {
                ASSERT_FALSE(seen[order[i]]);
                seen[order[i]] = true;
                if (i > 0) {
                    // order[i] names the item that belongs at place i, so neighbours are compared
                    // through it and not by their place in ranks.
                    const std::uint32_t before = ranks[order[i - 1]];
                    const std::uint32_t here = ranks[order[i]];
                    ASSERT_TRUE(rule == SortDirection::Ascending ? before <= here : before >= here) << i;
                }
            }
        }
    }
}

} // namespace
} // namespace ruru
