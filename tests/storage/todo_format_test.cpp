// The to-do format on memory buffers: field order, numbers, padding, and a random corpus that
// must read back and write out byte for byte.
#include "model/text_rules.h"
#include "storage/todo_format.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace ruru {
namespace {

// Loads from memory with a choice of chunk size, so the same text can be read with its lines split
// at different places. A reported read failure is recorded by EXPECT_TRUE and the test goes on
// with what was loaded.
RuruDocument Parse(std::string_view bytes, std::size_t chunkSize = kDefaultChunkSize)
{
    RuruDocument doc;
    LineReader reader = MakeMemoryLineReader(bytes, chunkSize);
    EXPECT_TRUE(ParseTodo(reader, doc, bytes.size()));
    return doc;
}

// Joins the pieces the writer hands out. The callback returns true to ask for the next one; false
// would stop the writing, as the last test shows.
std::string Format(const RuruDocument& doc)
{
    std::string bytes;
    EXPECT_TRUE(FormatTodo(doc, [&bytes](std::string_view piece) {
        bytes.append(piece);
        return true;
    }));
    return bytes;
}

// Lines joined with CR LF, each line followed by one.
std::string Lines(std::initializer_list<std::string_view> lines)
{
    std::string bytes;
    for (std::string_view line : lines) {
        bytes.append(line);
        bytes.append("\r\n");
    }
    return bytes;
}

std::vector<std::string> CategoryNames(const RuruDocument& doc)
{
    std::vector<std::string> names;
    for (const Category& category : doc.categories.items)
        names.push_back(category.name);
    return names;
}

// Compares the seven fields the format stores, so two tasks count as the same when a file could
// not tell them apart.
bool SameTask(const Task& a, const Task& b)
{
    return a.text == b.text && a.category == b.category && a.notes == b.notes && a.priority == b.priority &&
           a.completed == b.completed && a.externalFile == b.externalFile && a.index == b.index;
}

TEST(TodoFormat, ReadsTheFieldsInFileOrder)
{
    // Header, project, one category, one task, then the task's seven lines. The empty strings are
    // real lines: skipping one would move every later field up by one.
    const RuruDocument doc =
        Parse(Lines({"todo v0.1", "Unnamed", "1", "Home", "1", "Paint door", "Home", "", "2", "0", "", "1"}));
    // The header is kept as found; loading does not replace it with the one a new file gets.
    EXPECT_EQ(doc.header, "todo v0.1");
    EXPECT_EQ(doc.projectName, "Unnamed");
    EXPECT_EQ(CategoryNames(doc), std::vector<std::string>{"Home"});
    // The counter is the number on the task count line.
    EXPECT_EQ(doc.taskCounter, 1);
    ASSERT_EQ(doc.tasks.Count(), 1U);
    const Task& task = doc.tasks.Items()[0];
    EXPECT_EQ(task.text, "Paint door");
    EXPECT_EQ(task.category, "Home");
    EXPECT_EQ(task.notes, "");
    EXPECT_EQ(task.priority, "2");
    EXPECT_EQ(task.completed, 0);
    EXPECT_EQ(task.externalFile, "");
    EXPECT_EQ(task.index, 1);
    // Loading adds at the end, so both cursors rest on the last element.
    EXPECT_EQ(doc.tasks.Cursor(), 0);
    EXPECT_EQ(doc.categories.cursor, 0);
}

TEST(TodoFormat, CountLinesAreReadAsNumbers)
{
    // Leading blanks and a plus sign are accepted, reading stops at the first character that is no
    // digit, and text without a number counts as 0. A negative count takes no lines.
    const struct {
        const char* line;
        std::size_t categories;
    } cases[] = {{" 2", 2}, {"+2", 2}, {"2 and more", 2}, {"letters", 0}, {"", 0}, {"-3", 0}};
    for (const auto& c : cases) {
        // With a count of 2, A and B are the categories and "0" is the task count. With a count of
        // 0 the line "A" becomes the task count, reads as 0, and so no task follows.
        const RuruDocument doc = Parse(Lines({"h", "p", c.line, "A", "B", "0"}));
        EXPECT_EQ(doc.categories.Count(), c.categories) << c.line;
        // A negative count must not have eaten the task count line.
        if (c.categories == 0) {
            EXPECT_TRUE(doc.tasks.Empty()) << c.line;
        }
    }
}

TEST(TodoFormat, CompletedKeepsTheLowByteAndWritesItBack)
{
    // Only the low byte is kept, as a signed number: 257 is 0x101 and gives 1, 255 is 0xFF and
    // gives -1, and -129 ends in the byte 0x7F and gives 127. Exactly 1 shows as Yes, and any
    // other value, 2 or -1 included, as No.
    const struct {
        const char* line;
        std::int8_t completed;
        const char* shown;
        const char* written;
    } cases[] = {
        {"1", 1, "Yes", "1"},   {"0", 0, "No", "0"},    {"2", 2, "No", "2"},     {"", 0, "No", "0"},
        {"word", 0, "No", "0"}, {"257", 1, "Yes", "1"}, {"255", -1, "No", "-1"}, {"-129", 127, "No", "127"},
    };
    for (const auto& c : cases) {
        const RuruDocument doc = Parse(Lines({"h", "p", "0", "1", "t", "", "", "3", c.line, "", "9"}));
        ASSERT_EQ(doc.tasks.Count(), 1U) << c.line;
        EXPECT_EQ(doc.tasks.Items()[0].completed, c.completed) << c.line;
        // Column 4 of the row is the completed column.
        EXPECT_EQ(TaskRow(doc.tasks.Items()[0])[4], c.shown) << c.line;
        // The number is written from the stored byte and not from the original text, so "257" goes
        // back as "1" and an empty line as "0".
        EXPECT_EQ(Format(doc), Lines({"h", "p", "0", "1", "t", "", "", "3", c.written, "", "9"})) << c.line;
    }
}

TEST(TodoFormat, ShortFilesArePaddedWithEmptyEntries)
{
    RuruDocument doc = Parse("");
    EXPECT_EQ(doc.header, "");
    EXPECT_EQ(doc.projectName, "");
    EXPECT_TRUE(doc.categories.Empty());
    EXPECT_TRUE(doc.tasks.Empty());

    // Three categories are announced and one is there, so two empty ones are added. The task count
    // line is missing too and reads as 0.
    doc = Parse(Lines({"h", "p", "3", "Home"}));
    EXPECT_EQ(CategoryNames(doc), (std::vector<std::string>{"Home", "", ""}));
    EXPECT_EQ(doc.taskCounter, 0);

    // The first task ends after its category and the second has no line at all. What is missing
    // stays empty or 0, yet both tasks exist, because the count line says 2.
    doc = Parse(Lines({"h", "p", "0", "2", "first", "cat"}));
    ASSERT_EQ(doc.tasks.Count(), 2U);
    EXPECT_EQ(doc.tasks.Items()[0].text, "first");
    EXPECT_EQ(doc.tasks.Items()[0].category, "cat");
    EXPECT_EQ(doc.tasks.Items()[0].index, 0);
    EXPECT_TRUE(SameTask(doc.tasks.Items()[1], Task{}));
}

TEST(TodoFormat, AbsurdCountsStopPaddingAtTheBound)
{
    // The largest 32-bit count with two names present: the two are kept and at most
    // kMaxPaddedEntries empty ones follow, so a damaged count line cannot use up the memory.
    RuruDocument doc = Parse(Lines({"h", "p", "2147483647", "a", "b"}));
    EXPECT_EQ(doc.categories.Count(), 2U + static_cast<std::size_t>(kMaxPaddedEntries));
    EXPECT_EQ(doc.taskCounter, 0);

    doc = Parse(Lines({"h", "p", "0", "99999999999", "only"}));
    // The count does not fit 32 bits, so the expected value comes from ParseNumber itself. The
    // counter keeps that number even though far fewer tasks are stored.
    EXPECT_EQ(doc.taskCounter, ParseNumber("99999999999"));
    // A task with at least one line counts as read, so the one cut short comes on top of the
    // padding.
    EXPECT_EQ(doc.tasks.Count(), 1U + static_cast<std::size_t>(kMaxPaddedEntries));
    EXPECT_EQ(doc.tasks.Items()[0].text, "only");
}

TEST(TodoFormat, LinesAfterTheLastTaskAreIgnored)
{
    const RuruDocument doc =
        Parse(Lines({"h", "p", "0", "1", "t", "c", "n", "1", "0", "", "1", "extra", "x"}));
    EXPECT_EQ(doc.tasks.Count(), 1U);
    // Lines beyond the counted tasks are not kept anywhere, so a load followed by a save drops
    // them.
    EXPECT_EQ(Format(doc), Lines({"h", "p", "0", "1", "t", "c", "n", "1", "0", "", "1"}));
}

TEST(TodoFormat, LfAndCrOnlyFiles)
{
    const RuruDocument lf = Parse("h\np\n1\nHome\n0\n");
    EXPECT_EQ(lf.projectName, "p");
    EXPECT_EQ(CategoryNames(lf), std::vector<std::string>{"Home"});

    // A CR swallows the first byte of the next line.
    const RuruDocument cr = Parse("h\rXp\rX1\rXHome\rX0\r");
    EXPECT_EQ(cr.projectName, "p");
    EXPECT_EQ(CategoryNames(cr), std::vector<std::string>{"Home"});
}

// Texts of any byte the format can hold (all but CR, LF and NUL), non-UTF-8 included.
std::string RandomText(std::mt19937& random)
{
    std::uniform_int_distribution<int> length(0, 12);
    // Starts at 1, which leaves out NUL.
    std::uniform_int_distribution<int> byte(1, 255);
    std::string text;
    for (int n = length(random); n > 0; --n) {
        int b = byte(random);
        if (b == '\r' || b == '\n')
            b = 0xE9;
        // CR and LF were replaced above, so the text holds no byte that would end its line early.
        text += static_cast<char>(b);
    }
    return text;
}

RuruDocument RandomDocument(std::mt19937& random)
{
    std::uniform_int_distribution<int> count(0, 6);
    // Drawn as int and narrowed later, because the standard distribution does not support 8-bit
    // types. The range covers every value the field can hold.
    std::uniform_int_distribution<int> completed(-128, 127);
    // The full 32-bit range, so the extreme and negative numbers must survive as well.
    std::uniform_int_distribution<std::int32_t> index(INT32_MIN, INT32_MAX);
    RuruDocument doc;
    doc.header = RandomText(random);
    doc.projectName = RandomText(random);
    for (int n = count(random); n > 0; --n)
        doc.categories.items.push_back({RandomText(random)});
    for (int n = count(random); n > 0; --n) {
        Task task;
        task.text = RandomText(random);
        task.category = RandomText(random);
        task.notes = RandomText(random);
        task.priority = RandomText(random);
        task.completed = static_cast<std::int8_t>(completed(random));
        task.externalFile = RandomText(random);
        task.index = index(random);
        doc.tasks.Append(task);
    }
    // The task counter is left at its default: a load sets it from the count line, so the tests
    // using this document do not compare it.
    return doc;
}

TEST(TodoFormat, WhatTheWriterProducesReadsBackByteExact)
{
    // A fixed seed gives the same documents on every run, so a round that fails can be repeated.
    std::mt19937 random(20261215);
    for (int round = 0; round < 300; ++round) {
        const RuruDocument original = RandomDocument(random);
        const std::string bytes = Format(original);
        // Chunk sizes run from 1 to 9 bytes, so over the rounds fields and line ends are split at
        // many different places.
        const RuruDocument loaded = Parse(bytes, 1 + static_cast<std::size_t>(round % 9));
        ASSERT_EQ(loaded.header, original.header);
        ASSERT_EQ(loaded.projectName, original.projectName);
        ASSERT_EQ(CategoryNames(loaded), CategoryNames(original));
        ASSERT_EQ(loaded.tasks.Count(), original.tasks.Count());
        for (std::size_t i = 0; i < loaded.tasks.Count(); ++i)
            ASSERT_TRUE(SameTask(loaded.tasks.Items()[i], original.tasks.Items()[i])) << "round " << round;
        // Writing the loaded document again must give the same bytes, which also covers whatever
        // the field comparisons above leave out.
        ASSERT_EQ(Format(loaded), bytes) << "round " << round;
    }
}

// Reading task by task must hand out exactly the tasks a full load keeps, padding included,
// and stop where the reader says so.
TEST(TodoFormat, ScanningHandsOutTheTasksALoadKeeps)
{
    std::mt19937 random(20261216);
    // Chosen by hand: an empty input, a short task list, an absurd count, lines after the last
    // task, and CR line ends with a task cut short. The random documents below add well-formed
    // lists.
    std::vector<std::string> inputs = {
        "",
        Lines({"h", "p", "0", "2", "first", "cat"}),
        Lines({"h", "p", "0", "99999999999", "only"}),
        Lines({"h", "p", "0", "1", "t", "c", "n", "1", "0", "", "1", "extra", "x"}),
        "h\rXp\rX1\rXHome\rX1\rXtask\r",
    };
    for (int round = 0; round < 50; ++round)
        inputs.push_back(Format(RandomDocument(random)));
    for (const std::string& bytes : inputs) {
        const RuruDocument loaded = Parse(bytes);
        RuruDocument head;
        std::vector<Task> scanned;
        // A chunk size other than the one Parse uses, so the two readings also meet different
        // splits.
        LineReader reader = MakeMemoryLineReader(bytes, 7);
        ASSERT_TRUE(ScanTodo(reader, head, [&](const Task& task) {
            scanned.push_back(task);
            return true;
        }));
        EXPECT_EQ(head.projectName, loaded.projectName);
        EXPECT_EQ(CategoryNames(head), CategoryNames(loaded));
        // The scan fills in the names and categories of `head`, while the tasks go only to the
        // callback.
        EXPECT_TRUE(head.tasks.Empty());
        ASSERT_EQ(scanned.size(), loaded.tasks.Count()) << bytes;
        for (std::size_t i = 0; i < scanned.size(); ++i)
            ASSERT_TRUE(SameTask(scanned[i], loaded.tasks.Items()[i])) << bytes;
    }

    // Three tasks are counted, but the second has just its text and the third has no line.
    const std::string three = Lines({"h", "p", "0", "3", "a", "", "", "", "0", "", "1", "b"});
    LineReader reader = MakeMemoryLineReader(three);
    RuruDocument head;
    int handedOut = 0;
    // The first call returns 1 < 2, true, and the second 2 < 2, false, so the third task, which
    // would be padding, is never handed out. Stopping at the callback's wish is not a failure: the
    // scan still returns true.
    EXPECT_TRUE(ScanTodo(reader, head, [&](const Task&) { return ++handedOut < 2; }));
    EXPECT_EQ(handedOut, 2);
}

TEST(TodoFormat, TellsACompleteListFromAnyOtherInput)
{
    // One task without its final line end, so the cases below can add, drop or cut it.
    const std::string task = "t\r\nHome\r\n\r\n1\r\n0\r\n\r\n1";
    const std::string list = "ruru v0.1\r\nP\r\n1\r\nHome\r\n1\r\n" + task + "\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        bool complete;
    };
    // Cutting 2 bytes from the list removes just the last CR LF and it stays complete. Cutting 5
    // also removes the task's number and its empty external file line, leaving five fields of
    // seven. 4294967296 is 2 to the power of 32, so it would read as 0 if it were simply narrowed.
    // The count lines are judged more strictly here than when loading: " 0" loads as 0 but does
    // not make a complete list.
    const std::vector<Case> cases{
        {"empty file", "", true},
        {"a normal list", list, true},
        {"no categories, no tasks", "h\r\np\r\n0\r\n0\r\n", true},
        {"LF line ends", "ruru v0.1\nP\n1\nHome\n1\nt\nHome\n\n1\n0\n\n1\n", true},
        {"no line end after the last task", list.substr(0, list.size() - 2), true},
        {"a task's own number fields are not counts",
         Lines({"h", "p", "0", "1", "t", "", "", "1", "x", "", "y"}), true},
        {"plain text", "Shopping\nMilk\nBread\n", false},
        {"header only", "ruru v0.1\r\n", false},
        {"count line not a number", Lines({"h", "p", "none", "0"}), false},
        {"count line with a blank", Lines({"h", "p", " 0", "0"}), false},
        {"negative count", Lines({"h", "p", "-1", "0"}), false},
        {"count beyond 32 bits", Lines({"h", "p", "4294967296", "0"}), false},
        {"fewer categories than counted", Lines({"h", "p", "3", "a", "0"}), false},
        {"fewer tasks than counted", "ruru v0.1\r\nP\r\n1\r\nHome\r\n2\r\n" + task + "\r\n", false},
        {"last task cut short", list.substr(0, list.size() - 5), false},
        {"an empty line after the last task", list + "\r\n", false},
        {"text after the last task", list + "notes", false},
        // A CR swallows the byte after it, so a file with CR alone reads as other lines.
        {"CR line ends", "ruru v0.1\rP\r0\r0\r", false},
    };
    for (const Case& item : cases) {
        // Chunks of one byte split every CR LF, and the default size takes each of these inputs
        // whole; the verdict must not depend on it.
        for (const std::size_t chunk : {std::size_t{1}, kDefaultChunkSize}) {
            RuruDocument doc;
            LineReader reader = MakeMemoryLineReader(item.bytes, chunk);
            // Starts out wrong on purpose, so a parser that never set it would fail in every case.
            bool complete = !item.complete;
            EXPECT_TRUE(ParseTodo(reader, doc, item.bytes.size(), &complete));
            EXPECT_EQ(complete, item.complete) << item.what << ", chunk " << chunk;
        }
    }
}

TEST(TodoFormat, TextsWithLineBreaksAreNamedAsUnstorable)
{
    RuruDocument doc;
    doc.categories.items.push_back({"fine"});
    doc.tasks.Append({});
    doc.tasks.Append({});
    EXPECT_EQ(FindUnstorableText(doc), "");
    // The length is given because the NUL would otherwise end the string after "a". Position 1 is
    // named "task 2" in the message, which counts from one.
    doc.tasks.EditAt(1, [](Task& task) { task.externalFile = std::string("a\0b", 3); });
    EXPECT_EQ(FindUnstorableText(doc), "a text of task 2");
    doc.projectName = "two\nlines";
    // The task's text is still unstorable here, so this also shows that the project name is
    // reported ahead of the tasks.
    EXPECT_EQ(FindUnstorableText(doc), "the project name");
}

TEST(TodoFormat, ARefusedPieceStopsTheWriting)
{
    RuruDocument doc;
    doc.tasks.Append({});
    // A sink that refuses a piece, as a full disk would, must make the whole call return false, so
    // that the caller knows the output is not complete.
    EXPECT_FALSE(FormatTodo(doc, [](std::string_view) { return false; }));
}

} // namespace
} // namespace ruru
