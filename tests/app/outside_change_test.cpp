// Save when another program wrote the file since it was opened: a real `ruru add` while the
// program runs must not be lost without a question, No must leave file and document as they
// are, and a file that holds what was loaded must be saved exactly as before, without asking.
#include "app/file_commands.h"
#include "tests/app/app_fixture.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

constexpr const char* kTitle = "File Changed";
constexpr const char* kText = "The file was changed by another program since it was opened. Overwrite it?";
constexpr const char* kPaintDoorDone = "Paint door\r\nHome\r\n\r\n3\r\n1\r\n";

bool Contains(const std::string& haystack, const std::string& needle)
{
    return haystack.find(needle) != std::string::npos;
}

// Runs the command-line tool; its exit status.
int Ruru(const std::string& arguments)
{
    return std::system((std::string(RURU_CLI) + " " + arguments + " >/dev/null").c_str());
}

class OutsideChange : public AppTest {
protected:
    std::string file = WriteTodoFile(folder.Projects() + "list.vlr", "L", {"Home", "Work"}, FiveTasks());

    ps::Step AddFromTheTerminal(const std::string& text)
    {
        return ps::Check([this, text] { ASSERT_EQ(Ruru("add '" + file + "' '" + text + "'"), 0); });
    }
};

TEST_F(OutsideChange, NoLeavesTheFileAndTheDocumentAsTheyAre)
{
    std::string changed;
    Run({file},
        {Menu(item::MarkAllCompleted), AddFromTheTerminal("Added by ruru"), Menu(item::Save),
         ps::AnswerMessage(MessageAnswer::No, kTitle, kText), ps::Check([&] {
             changed = ReadFile(file);
             EXPECT_TRUE(Contains(changed, "Added by ruru\r\n"));
             EXPECT_FALSE(Contains(changed, kPaintDoorDone));
             EXPECT_TRUE(ctx.doc.modified);
             EXPECT_EQ(ctx.doc.tasks.Count(), 5U);
             EXPECT_EQ(Status(0), "[*] " + file);
         }),
         // Exit's own save goes through the same question; No there keeps the program running.
         Menu(item::Exit), ps::AnswerMessage(MessageAnswer::Yes, "Save Changes?"),
         ps::AnswerMessage(MessageAnswer::No, kTitle, kText), ps::Check([&] { EXPECT_FALSE(ctx.quit); }),
         Menu(item::Exit), ps::AnswerMessage(MessageAnswer::No, "Save Changes?")});
    EXPECT_EQ(ReadFile(file), changed);
}

TEST_F(OutsideChange, YesOverwritesAndTheNextOutsideChangeAsksAgain)
{
    Run({file}, {Menu(item::MarkAllCompleted), AddFromTheTerminal("First"), Menu(item::Save),
                 ps::AnswerMessage(MessageAnswer::Yes, kTitle, kText), ps::Check([&] {
                     const std::string saved = ReadFile(file);
                     EXPECT_TRUE(Contains(saved, kPaintDoorDone));
                     EXPECT_FALSE(Contains(saved, "First\r\n"));
                     EXPECT_FALSE(ctx.doc.modified);
                 }),
                 // What was just saved is the new reference: a second Save asks nothing...
                 Menu(item::Save),
                 // ...until the file changes again.
                 AddFromTheTerminal("Second"), Menu(item::Save),
                 ps::AnswerMessage(MessageAnswer::No, kTitle, kText), ExitClean()});
    EXPECT_TRUE(Contains(ReadFile(file), "Second\r\n"));
}

struct SameBytesCase {
    const char* name;
    void (*touch)(const std::string& path);
};

void PrintTo(const SameBytesCase& c, std::ostream* os)
{
    *os << c.name;
}

class SameBytes : public OutsideChange, public ::testing::WithParamInterface<SameBytesCase> {};

TEST_P(SameBytes, AreNoChange)
{
    // Any question would be a step the script does not expect and fail the run.
    Run({file}, {Menu(item::MarkAllCompleted), ps::Check([&] { GetParam().touch(file); }), Menu(item::Save),
                 ExitClean()});
    EXPECT_TRUE(Contains(ReadFile(file), kPaintDoorDone));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SameBytes,
    ::testing::Values(SameBytesCase{"TimesChanged",
                                    [](const std::string& path) {
                                        const timespec longAgo[2] = {{1000000, 0}, {1000000, 0}};
                                        ::utimensat(AT_FDCWD, path.c_str(), longAgo, 0);
                                    }},
                      SameBytesCase{"ReplacedByACopyOfItself",
                                    [](const std::string& path) {
                                        std::filesystem::copy_file(path, path + ".copy");
                                        std::filesystem::rename(path + ".copy", path);
                                    }},
                      // ruru writes the file back as the program would, here with nothing changed.
                      SameBytesCase{"SortedByRuruToTheSameOrder",
                                    [](const std::string& path) {
                                        ASSERT_EQ(Ruru("sort '" + path + "' categories desc"), 0);
                                        ASSERT_EQ(Ruru("sort '" + path + "' categories asc"), 0);
                                    }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(OutsideChange, SaveAsOverAnotherFileDoesNotAsk)
{
    const std::string other = WriteTodoFile(folder.Projects() + "other.vlr", "O", {}, {});
    Run({file}, {Menu(item::MarkAllCompleted), AddFromTheTerminal("On the first file"), Menu(item::SaveAs),
                 ps::AnswerSaveFile(other), ps::Check([&] { EXPECT_EQ(ctx.doc.path, other); }),
                 // The document now stands for the other file, which nobody changed since.
                 Menu(item::Save), ExitClean()});
    EXPECT_TRUE(Contains(ReadFile(other), kPaintDoorDone));
    EXPECT_TRUE(Contains(ReadFile(file), "On the first file\r\n"));
}

} // namespace
} // namespace ruru::testing
