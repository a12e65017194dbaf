// The report text is compared whole: the format, the rounding and the point rules all show
// in it, and the GUI shows it unchanged.
#include "model/completion.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace ruru {
namespace {

// Checks the completion report by building a document from priority and completed pairs, running
// the calculation and comparing its title, text and sums. A priority is text that is first turned
// into points; the points of all tasks give the total, and those of tasks with a non-zero
// completed value give the completed sum. Fixed cases pin the wording and rounding, and a
// randomised test compares the sums with a plain loop over the tasks. Both sums are
// single-precision, so the order of the tasks is part of the result.
struct Entry {
    const char* priority;
    std::int8_t completed;
};

// The name only labels a failure, since several cases differ in little more than one priority.
struct CompletionCase {
    const char* name;
    std::vector<Entry> tasks;
    const char* text;
};

// Tasks are appended in the order given, which the precision test below depends on.
RuruDocument DocumentOf(const std::vector<Entry>& entries)
{
    RuruDocument doc;
    for (const Entry& entry : entries) {
        doc.tasks.Append(Task{.priority = entry.priority, .completed = entry.completed});
    }
    return doc;
}

TEST(CalculateProjectCompletion, ReportTexts)
{
    // In the "number reader" row the texts read as 3, -1 and 12, so the total is 14 and 3 / 14
    // gives 21.43. A total of 0 reports 0.00 percent instead of dividing, even when 3 points are
    // completed and -3 cancels them. With a total of -3 and nothing completed, the plain quotient
    // would be a negative zero, which must not print as "-0.00".
    const std::vector<CompletionCase> cases = {
        {"three tasks, two completed",
         {{"1", 1}, {"3", 0}, {"4", 1}},
         "Project is 62.50 percent completed.\nYou have completed 5 priority points of total 8."},
        {"one third",
         {{"1", 1}, {"1", 0}, {"1", 0}},
         "Project is 33.33 percent completed.\nYou have completed 1 priority points of total 3."},
        {"two thirds",
         {{"1", 1}, {"1", 1}, {"1", 0}},
         "Project is 66.67 percent completed.\nYou have completed 2 priority points of total 3."},
        {"all done",
         {{"5", 1}, {"2", 1}},
         "Project is 100.00 percent completed.\nYou have completed 7 priority points of total 7."},
        {"none done",
         {{"5", 0}, {"2", 0}},
         "Project is 0.00 percent completed.\nYou have completed 0 priority points of total 7."},
        {"empty and dash count 2",
         {{"", 1}, {"-", 0}},
         "Project is 50.00 percent completed.\nYou have completed 2 priority points of total 4."},
        {"no digits count 0",
         {{"high", 1}, {"1", 0}},
         "Project is 0.00 percent completed.\nYou have completed 0 priority points of total 1."},
        {"number reader",
         {{"  +3x", 1}, {"-1", 0}, {"12", 0}},
         "Project is 21.43 percent completed.\nYou have completed 3 priority points of total 14."},
        {"any non-zero completed counts",
         {{"2", 2}, {"2", -1}, {"4", 0}},
         "Project is 50.00 percent completed.\nYou have completed 4 priority points of total 8."},
        {"zero total",
         {{"0", 1}, {"x", 0}},
         "Project is 0.00 percent completed.\nYou have completed 0 priority points of total 0."},
        {"cancelling total",
         {{"3", 1}, {"-3", 0}},
         "Project is 0.00 percent completed.\nYou have completed 3 priority points of total 0."},
        {"negative total, no sign on zero",
         {{"-3", 0}},
         "Project is 0.00 percent completed.\nYou have completed 0 priority points of total -3."},
    };
    for (const CompletionCase& c : cases) {
        const CompletionReport report = CalculateProjectCompletion(DocumentOf(c.tasks));
        EXPECT_TRUE(report.hasTasks) << c.name;
        EXPECT_EQ(report.title, "Project Completion") << c.name;
        EXPECT_EQ(report.text, c.text) << c.name;
    }
}

TEST(CalculateProjectCompletion, NoTasks)
{
    RuruDocument doc;
    // A category alone does not make the document count as having content: the report looks at
    // tasks only.
    doc.categories.Add().name = "work";
    const CompletionReport report = CalculateProjectCompletion(doc);
    EXPECT_FALSE(report.hasTasks);
    EXPECT_EQ(report.title, "Project Completion");
    EXPECT_EQ(report.text, "There are no tasks in the file!");
}

TEST(CalculateProjectCompletion, SumsRoundInSinglePrecision)
{
    // 2^24 + 1 is not a float: the second point is lost in the sum.
    const CompletionReport report = CalculateProjectCompletion(DocumentOf({{"16777216", 1}, {"1", 0}}));
    // 16777217 lies halfway between two floats and rounds to the even one, 16777216. The completed
    // sum has the same value, so the text says 100.00 percent although the second task is still
    // open.
    EXPECT_EQ(report.totalPoints, 16777216.0F);
    EXPECT_EQ(report.text, "Project is 100.00 percent completed.\nYou have completed 16777216 priority "
                           "points of total 16777216.");
    // Each 1 is lost on its own, although together they would show: the order of the additions
    // counts once sums pass 2^24.
    EXPECT_EQ(CalculateProjectCompletion(DocumentOf({{"16777216", 0}, {"1", 0}, {"1", 0}})).totalPoints,
              16777216.0F);
    // With the small values first, 1 + 1 = 2 is exact and 16777216 + 2 = 16777218 is a float, so
    // nothing is lost. Summing in another order or in a wider type would break one of these two
    // checks.
    EXPECT_EQ(CalculateProjectCompletion(DocumentOf({{"1", 0}, {"1", 0}, {"16777216", 0}})).totalPoints,
              16777218.0F);
}

// The literal rule: single-precision sums, task by task, in list order.
struct ReferenceSums {
    float completed = 0;
    float total = 0;
};

ReferenceSums SumTaskByTask(const RuruDocument& doc)
{
    ReferenceSums sums;
    for (const Task& task : doc.tasks.Items()) {
        // The conversion to float comes before the addition and can round by itself: 2147483647
        // has no float of its own and becomes 2147483648.
        const auto points = static_cast<float>(TaskPoints(task.priority));
        sums.total += points;
        if (task.completed != 0)
            sums.completed += points;
    }
    return sums;
}

TEST(CalculateProjectCompletion, AgreesWithTaskByTaskSumsAtAnyMagnitude)
{
    // The fixed seed makes every run draw the same documents, so a reported round number can be
    // reproduced. Plain remainders are used because the standard library's distributions may give
    // different values on different platforms.
    std::mt19937 random(1215);
    const std::vector<std::string> small = {"1", "2", "3", "4", "5", "", "-", "x", "-4", " 7"};
    const std::vector<std::string> large = {"16777216",    "8388609",  "-16777215", "2147483647",
                                            "-2147483648", "33554431", "4194304"};
    for (int round = 0; round < 400; ++round) {
        RuruDocument doc;
        const int count = 1 + static_cast<int>(random() % 200);
        // Even rounds stay with small values, where 200 tasks of at most 7 points keep the sums
        // exact. Odd rounds mix in values near or beyond 2^24, where the order of additions shows.
        const bool withLarge = round % 2 == 1;
        for (int i = 0; i < count; ++i) {
            const bool pickLarge = withLarge && random() % 8 == 0;
            const auto& pool = pickLarge ? large : small;
            // The completed value is 0, 1 or 2, so the rule that any non-zero value counts is
            // exercised here too.
            doc.tasks.Append(Task{.priority = pool[random() % pool.size()],
                                  .completed = static_cast<std::int8_t>(random() % 3)});
        }
        const ReferenceSums expected = SumTaskByTask(doc);
        const CompletionReport report = CalculateProjectCompletion(doc);
        // The comparison is exact, without a tolerance, because a sum that is merely close would
        // mean the additions were done differently.
        ASSERT_EQ(report.totalPoints, expected.total) << "round " << round;
        ASSERT_EQ(report.completedPoints, expected.completed) << "round " << round;
    }
}

TEST(TaskPoints, Rules)
{
    EXPECT_EQ(TaskPoints(""), 2);
    EXPECT_EQ(TaskPoints("-"), 2);
    // Only an empty text or a single dash gets the default of 2; two dashes are read as a number
    // without digits and give 0.
    EXPECT_EQ(TaskPoints("--"), 0);
    EXPECT_EQ(TaskPoints("5"), 5);
    EXPECT_EQ(TaskPoints(" 4"), 4);
    EXPECT_EQ(TaskPoints("-2"), -2);
    EXPECT_EQ(TaskPoints("abc"), 0);
}

} // namespace
} // namespace ruru
