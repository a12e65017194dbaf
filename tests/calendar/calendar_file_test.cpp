// The list as an iCalendar file: every field through a VCALENDAR and back, the VTODOs of other
// programs read by the bands and rules of the mapping, and the files that are no calendar.
#include "calendar/calendar_file.h"
#include "model/document_edits.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace {

using ruru::CalendarTasks;
using ruru::ReadCalendar;
using ruru::Task;

// Builds a document from the tasks in order and collects its export in memory. The path is the
// document's own and has a part in the UIDs. The fixed "/home/me/" is what a relative attachment
// is completed with, so "scan 1.png" comes out under /home/me, not under /lists.
std::string Exported(const std::vector<Task>& tasks, const std::string& filter = ruru::kAllCategories,
                     const std::string& path = "/lists/todo.vlr")
{
    ruru::RuruDocument doc;
    doc.path = path;
    for (const Task& task : tasks)
        ruru::AddNumberedTask(doc, task);
    std::string text;
    // The text may arrive in several pieces, so each is appended, and returning true reports it as
    // written.
    EXPECT_TRUE(ruru::WriteCalendar(doc, filter, "/home/me/", [&](std::string_view bytes) {
        text += bytes;
        return true;
    }));
    return text;
}

// EXPECT is used because GoogleTest's ASSERT macros need a function that returns void. A failed
// read therefore still returns to the caller, which has to check the number of tasks before
// indexing them.
CalendarTasks Read(const std::string& text)
{
    CalendarTasks read;
    std::string problem;
    EXPECT_TRUE(ReadCalendar(text, read, problem)) << problem << "\n" << text;
    return read;
}

// Fields are compared as exact bytes, so a priority of " 5" is not "5". Every difference is
// reported, and the label tells which task or case it came from.
void ExpectSameTask(const Task& got, const Task& expected, const std::string& label)
{
    EXPECT_EQ(got.text, expected.text) << label;
    EXPECT_EQ(got.notes, expected.notes) << label;
    EXPECT_EQ(got.category, expected.category) << label;
    EXPECT_EQ(got.priority, expected.priority) << label;
    EXPECT_EQ(got.completed, expected.completed) << label;
    EXPECT_EQ(got.externalFile, expected.externalFile) << label;
}

TEST(CalendarFile, EveryFieldComesBackByteForByte)
{
    // Each task holds something a careless mapping would change. A file name with a literal "%41"
    // must not come back with "A", a backslash before "n" must not turn into a line break, and
    // blanks at either end must stay. The text of 120 letters, three multi-byte characters and 100
    // letters is 229 bytes, too long for one line of 75, so it also has to survive folding.
    const std::vector<Task> tasks = {
        {.text = "Put the bins out",
         .notes = "before seven",
         .category = "Home",
         .priority = "5",
         .externalFile = "/tmp/scan 50% done.pdf",
         .completed = 1},
        {.text = "four", .priority = "4"},
        {.text = "three", .priority = "3"},
        {.text = "two", .priority = "2"},
        {.text = "one", .priority = "1"},
        {.text = "", .priority = ""},
        {.text = "dash", .category = "-", .priority = "-"},
        {.text = "twelve", .priority = "12"},
        {.text = "high", .priority = "high"},
        {.text = "listy priority", .priority = "a,b;c\\d"},
        {.text = "bad priority", .priority = "\xff"},
        {.text = "menu \xff", .notes = "non-UTF-8 \xfe", .category = "Caf\xe9"},
        {.text = "control \x01 and \x7f", .notes = "tab\tinside"},
        {.text = "escapes , ; \\ \" : done", .notes = "a\\nb is no line break"},
        {.text = "comma category", .category = "Work, urgent; soon"},
        {.text = "  blanks at both ends\t", .notes = "\tindented", .category = "Home ", .priority = " 5"},
        {.text = " ", .notes = "\t", .category = " ", .priority = "  "},
        {.text = std::string(120, 'x') + "\xc3\xa9\xe2\x82\xac\xf0\x9f\xa6\x89" + std::string(100, 'y'),
         .notes = std::string(300, '\xe2') /* only lead bytes */},
        {.text = "odd file name", .externalFile = "/lists/notes/%41 \xff.txt"},
    };
    const CalendarTasks read = Read(Exported(tasks));
    // Stops here on a wrong count, since the loop below indexes the tasks read by the positions of
    // those written.
    ASSERT_EQ(read.tasks.size(), tasks.size());
    EXPECT_EQ(read.otherComponents, 0u);
    for (std::size_t i = 0; i < tasks.size(); ++i)
        ExpectSameTask(read.tasks[i], tasks[i], "task " + std::to_string(i));
}

TEST(CalendarFile, WritesWhatOtherProgramsRead)
{
    const std::string text = Exported({
        {.text = "a, b", .category = "Home", .priority = "5", .externalFile = "scan 1.png", .completed = 1},
        {.text = "menu \xff", .priority = "high"},
    });
    // Each line ends with CR LF and is at most 75 bytes long.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        // This has to end the test: with no line end found, npos + 2 wraps round to 1 and the loop
        // would start over without end.
        ASSERT_NE(end, std::string::npos) << text.substr(start);
        // The 75 bytes leave out the CR LF itself.
        EXPECT_LE(end - start, 75u);
        start = end + 2;
    }
    EXPECT_TRUE(text.starts_with("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Velorin Ruru//Velorin Ruru "));
    EXPECT_TRUE(text.ends_with("END:VTODO\r\nEND:VCALENDAR\r\n"));
    // The lines may stand anywhere in the text. Priority "5" becomes PRIORITY:1, as the two scales
    // run in opposite directions, while "high" has no number and travels in a property of its own.
    // The byte that is not UTF-8 shows as U+FFFD in SUMMARY, with the exact bytes kept beside it.
    for (const char* line :
         {"SUMMARY:a\\, b\r\n", "CATEGORIES:Home\r\n", "PRIORITY:1\r\n", "STATUS:COMPLETED\r\n",
          "PERCENT-COMPLETE:100\r\n", "ATTACH:file:///home/me/scan%201.png\r\n",
          "SUMMARY:menu \xef\xbf\xbd\r\n", "X-VELORIN-RURU-SUMMARY-BASE64:bWVudSD/\r\n",
          "X-VELORIN-RURU-PRIORITY:high\r\n", "STATUS:NEEDS-ACTION\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
    // The time is matched by shape alone: eight digits, T, six digits and the Z of UTC.
    EXPECT_TRUE(std::regex_search(text, std::regex("\r\nCOMPLETED:\\d{8}T\\d{6}Z\r\n")));
}

TEST(CalendarFile, UidsAreUniqueAndStableAcrossExportsAndFilters)
{
    // The first and third tasks are equal in every field, so their content alone could not tell
    // their UIDs apart.
    const std::vector<Task> tasks = {{.text = "a", .category = "Home"},
                                     {.text = "a", .category = "Work"},
                                     {.text = "a", .category = "Home"}};
    const auto uids = [](const std::string& text) {
        std::vector<std::string> found;
        // Takes a lower-case UUID with version digit 8 and variant digit 8, 9, a or b. A UID of
        // another shape is not collected, which makes the count below fail.
        const std::regex uid(
            "\r\nUID:([0-9a-f]{8}-[0-9a-f]{4}-8[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12})\r\n");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), uid); it != std::sregex_iterator();
             ++it)
            found.push_back((*it)[1]);
        return found;
    };
    const std::vector<std::string> all = uids(Exported(tasks));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 3u);
    EXPECT_EQ(uids(Exported(tasks)), all);
    // The Work task is second in the list but the only one exported here. It keeps its UID, so the
    // filter must not affect how UIDs are made.
    EXPECT_EQ(uids(Exported(tasks, "Work")), std::vector<std::string>{all[1]});
    const std::vector<std::string> elsewhere =
        uids(Exported(tasks, ruru::kAllCategories, "/lists/other.vlr"));
    ASSERT_EQ(elsewhere.size(), 3u);
    // The same task in a list at another path is another entry.
    EXPECT_NE(elsewhere[0], all[0]);
}

// The components have to end with CR LF themselves, as the closing line follows directly.
std::string Calendar(const std::string& components)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n" + components + "END:VCALENDAR\r\n";
}

// Every task made here has UID 1 and the summary "t", so expected tasks carry that text unless a
// case is about something else.
std::string Todo(const std::string& lines)
{
    return "BEGIN:VTODO\r\nUID:1\r\nSUMMARY:t\r\n" + lines + "END:VTODO\r\n";
}

// Where a property gives several values, one is taken: the first category, and the first
// attachment that is a file on this machine. Web links, inline data and files on a named other
// host are passed over. A COMPLETED time is enough to make a task completed, but a percentage of
// 40 is not.
TEST(CalendarFile, ReadsTheVtodosOfOtherPrograms)
{
    struct Case {
        std::string lines;
        Task expected;
    };
    // Nine priorities fall into five bands: 1 and 2 give "5", 3 and 4 give "4", 5 gives "3", 6 and
    // 7 give "2", 8 and 9 give "1". Zero means none and gives an empty text.
    const Case cases[] = {
        {"", {.text = "t"}},
        {"PRIORITY:1\r\n", {.text = "t", .priority = "5"}},
        {"PRIORITY:2\r\n", {.text = "t", .priority = "5"}},
        {"PRIORITY:3\r\n", {.text = "t", .priority = "4"}},
        {"PRIORITY:4\r\n", {.text = "t", .priority = "4"}},
        {"PRIORITY:5\r\n", {.text = "t", .priority = "3"}},
        {"PRIORITY:6\r\n", {.text = "t", .priority = "2"}},
        {"PRIORITY:7\r\n", {.text = "t", .priority = "2"}},
        {"PRIORITY:8\r\n", {.text = "t", .priority = "1"}},
        {"PRIORITY:9\r\n", {.text = "t", .priority = "1"}},
        {"PRIORITY:0\r\n", {.text = "t", .priority = ""}},
        // A PRIORITY set by another program wins over our own priority text.
        {"PRIORITY:6\r\nX-VELORIN-RURU-PRIORITY:high\r\n", {.text = "t", .priority = "2"}},
        {"PRIORITY:0\r\nX-VELORIN-RURU-PRIORITY:high\r\n", {.text = "t", .priority = "high"}},
        {"CATEGORIES:Work,Home\r\nCATEGORIES:Garden\r\n", {.text = "t", .category = "Work"}},
        {"DESCRIPTION:line one\\nline two\\n\r\n", {.text = "t", .notes = "line one line two "}},
        {"STATUS:COMPLETED\r\n", {.text = "t", .completed = 1}},
        {"COMPLETED:20250102T101500Z\r\n", {.text = "t", .completed = 1}},
        {"STATUS:IN-PROCESS\r\nPERCENT-COMPLETE:40\r\n", {.text = "t"}},
        {"ATTACH:https://example.org/a%20b\r\nATTACH:file:///srv/b\r\n",
         {.text = "t", .externalFile = "/srv/b"}},
        {"ATTACH:https://example.org/a%20b\r\n", {.text = "t"}},
        {"ATTACH:file://localhost/srv/a%20b\r\n", {.text = "t", .externalFile = "/srv/a b"}},
        {"ATTACH:file://other/srv/a\r\n", {.text = "t"}},
        {"ATTACH;ENCODING=BASE64;VALUE=BINARY:aGk=\r\nATTACH:file:///x\r\n",
         {.text = "t", .externalFile = "/x"}},
        // Exact bytes whose SUMMARY another program has changed since are stale.
        {"X-VELORIN-RURU-SUMMARY-BASE64:bWVudSD/\r\n", {.text = "t"}},
        {"X-VELORIN-RURU-SUMMARY-BASE64:not base64\r\n", {.text = "t"}},
    };
    for (const Case& c : cases) {
        const CalendarTasks read = Read(Calendar(Todo(c.lines)));
        ASSERT_EQ(read.tasks.size(), 1u) << c.lines;
        ExpectSameTask(read.tasks[0], c.expected, c.lines);
    }
}

TEST(CalendarFile, CountsTheComponentsThatAreNoTasks)
{
    const std::string event =
        "BEGIN:VEVENT\r\nUID:e\r\nDTSTART:20250102T101500Z\r\nSUMMARY:party\r\nEND:VEVENT\r\n";
    const std::string journal = "BEGIN:VJOURNAL\r\nUID:j\r\nEND:VJOURNAL\r\n";
    // Two calendars follow one another in one text. The first holds two tasks, an event and a
    // journal, the second an event and a task: three of each kind in all. The tasks share one UID
    // and are still counted separately.
    const CalendarTasks read =
        Read(Calendar(Todo("") + event + journal + Todo("PRIORITY:1\r\n")) + Calendar(event + Todo("")));
    EXPECT_EQ(read.tasks.size(), 3u);
    EXPECT_EQ(read.otherComponents, 3u);
}

TEST(CalendarFile, RefusesWhatIsNoCalendar)
{
    // One bad part refuses the whole text, even a start date, which no task field holds. A VTODO
    // outside a calendar is refused too. In the last case, offset 20 is the S of VERSION, as the
    // first line takes 17 bytes, and a NUL byte replaces it.
    const std::string cases[] = {
        "",
        "hello\r\n",
        "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:cut off\r\n",
        Calendar(Todo("DTSTART:yesterday\r\n")),
        Calendar(Todo("not a property line\r\n")),
        Todo(""),
        Calendar(Todo("DESCRIPTION:a\r\n")).replace(20, 1, std::string(1, '\0')),
    };
    for (const std::string& text : cases) {
        CalendarTasks read;
        // New for each case, so a message left from the case before cannot pass for this one's.
        std::string problem;
        EXPECT_FALSE(ReadCalendar(text, read, problem)) << text;
        EXPECT_FALSE(problem.empty()) << text;
        // The message has to fit on a single line.
        EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
    }
}

} // namespace
