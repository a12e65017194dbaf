// `ruru export --format ics` and `ruru import-ics` together: a list through a calendar file
// and back into an empty list, other programs' calendars appended, and a malformed calendar
// that changes nothing.
#include "tests/cli/cli_fixture.h"

#include <cstring>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using ruru::test::CliTest;
using ruru::test::FixturePath;
using ruru::test::OneLine;
using ruru::test::ReadBytes;
using ruru::test::RunResult;

struct ImportIcsTest : CliTest {
    std::string Write(const std::string& name, const std::string& bytes)
    {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
    std::string Calendar(const std::string& components)
    {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Other//EN\r\n" + components + "END:VCALENDAR\r\n";
    }
};

TEST_F(ImportIcsTest, ExportThenImportIntoAnEmptyListGivesTheSameTasks)
{
    // garden.vlr holds non-UTF-8 texts, a "-" priority and odd completed numbers; the tasks
    // added here bring the other priorities, a relative attached file with a space and a %.
    const std::string list = Copy("garden.vlr");
    std::ofstream(dir / "scan 100%.png") << "x";
    ASSERT_EQ(Ruru({"add", list, "scan it", "-f", "scan 100%.png", "-p", "3", "-n", "a, b; c \\ d"}).code, 0);
    ASSERT_EQ(Ruru({"add", list, "no category, done", "-p", "4", "--done"}).code, 0);
    const RunResult exported = Ruru({"export", list, "--format", "ics"});
    ASSERT_EQ(exported.code, 0) << exported.err;
    const std::string calendar = Write("garden.ics", exported.out);

    ASSERT_EQ(Ruru({"new", "copy.vlr"}).code, 0);
    const RunResult imported = Ruru({"import-ics", "copy.vlr", "garden.ics"});
    EXPECT_EQ(imported.code, 0) << imported.err;
    EXPECT_EQ(imported.out, "6 tasks added, 0 other components ignored\n");
    EXPECT_EQ(Ruru({"rows", "copy.vlr"}).out, Ruru({"rows", list}).out);
    EXPECT_EQ(Ruru({"categories", "copy.vlr"}).out, Ruru({"categories", list}).out);
    EXPECT_NE(Ruru({"rows", "copy.vlr"}).out.find((dir / "scan 100%.png").string()), std::string::npos);
    // And the copy exports the same calendar, but for its UIDs and times.
    const auto withoutStamps = [](std::string text) {
        for (const char* name : {"\r\nUID:", "\r\nDTSTAMP:", "\r\nCOMPLETED:"}) {
            for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 2))
                text.erase(at + std::strlen(name), text.find("\r\n", at + 2) - at - std::strlen(name));
        }
        return text;
    };
    EXPECT_EQ(withoutStamps(Ruru({"export", "copy.vlr", "--format", "ics"}).out),
              withoutStamps(exported.out));
}

TEST_F(ImportIcsTest, AppendsTasksNumberedAsAddDoesAndCountsWhatItIgnores)
{
    const std::string list = Copy("garden.vlr");
    Write("other.ics",
          Calendar("BEGIN:VTIMEZONE\r\nTZID:Europe/Paris\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
                   "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
                   "BEGIN:VTODO\r\nUID:x1\r\nSUMMARY:Buy seeds\r\nCATEGORIES:Garden,Shop\r\nPRIORITY:2\r\n"
                   "END:VTODO\r\n"
                   "BEGIN:VEVENT\r\nUID:e1\r\nDTSTART:20250102T101500Z\r\nSUMMARY:Fair\r\nEND:VEVENT\r\n"
                   "BEGIN:VTODO\r\nUID:x2\r\nSUMMARY:Water\r\nCATEGORIES:Home\r\nPRIORITY:6\r\n"
                   "STATUS:COMPLETED\r\nEND:VTODO\r\n"));
    const RunResult run = Ruru({"import-ics", list, "other.ics"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "2 tasks added, 2 other components ignored\n");
    EXPECT_EQ(Ruru({"categories", list}).out, "Home\nWork\nCaf\xe9\nGarden\n");
    EXPECT_EQ(Ruru({"rows", list, "--numbers"}).out,
              Ruru({"rows", FixturePath("garden.vlr"), "--numbers"}).out +
                  "5\tBuy seeds\tGarden\t5\t\tNo\t\n6\tWater\tHome\t2\t\tYes\t\n");
    // Numbered from the file's task counter (4), as `ruru add` numbers.
    const std::string json = Ruru({"export", list, "--format", "json"}).out;
    EXPECT_NE(
        json.find("\"text\": \"Buy seeds\", \"category\": \"Garden\", \"priority\": \"5\", \"notes\": \"\", "
                  "\"completed\": 0, \"externalFile\": \"\", \"index\": 5}"),
        std::string::npos)
        << json;
}

TEST_F(ImportIcsTest, ACalendarThatCannotBeReadChangesNothing)
{
    const std::string list = Copy("garden.vlr");
    const std::string before = ReadBytes(list);
    struct Case {
        std::string file;
        std::string bytes; // empty: no such file
        int code;
    };
    const Case cases[] = {
        {"cut.ics", "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:half\r\n", 2},
        {"bad.ics", Calendar("BEGIN:VTODO\r\nSUMMARY:x\r\nDUE:tomorrow\r\nEND:VTODO\r\n"), 2},
        {"notes.txt", "Shopping\nMilk\n", 2},
        {"missing.ics", "", 1},
    };
    for (const Case& c : cases) {
        if (!c.bytes.empty())
            Write(c.file, c.bytes);
        const RunResult run = Ruru({"import-ics", list, c.file});
        EXPECT_EQ(run.code, c.code) << c.file;
        EXPECT_EQ(run.out, "") << c.file;
        EXPECT_TRUE(OneLine(run.err)) << run.err;
        EXPECT_NE(run.err.find(c.file), std::string::npos) << run.err;
        EXPECT_EQ(ReadBytes(list), before) << c.file;
    }
}

} // namespace
