// Save when another program wrote the file since it was opened, with the folder watch off (a
// network share that reports nothing): a real `ruru add` while the program runs must be merged
// into what is saved, a file that cannot be read as a list is replaced only after asking, and a
// file that holds what was loaded must be saved exactly as before, without asking.
#include "app/file_commands.h"
#include "app/follow_file.h"
#include "tests/app/app_fixture.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

constexpr const char* kTitle = "File Changed";
constexpr const char* kOverwrite =
    "The file was changed by another program since it was opened. Overwrite it?";
constexpr const char* kMerged = "The file was changed by another program. Its changes were merged into the "
                                "list.\n\rConflicts kept as both versions (yours first): 0";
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

    // Ends the folder watch, so only Save can notice a change; every save sets it up again.
    ps::Step Unwatch()
    {
        return ps::Check([this] { platform::WatchFolder(*gui, {}, {}); });
    }
    int RunUnwatched(std::vector<ps::Step> steps)
    {
        script.Add({Unwatch()});
        return Run({file}, std::move(steps));
    }

    ps::Step AddFromTheTerminal(const std::string& text)
    {
        return ps::Check([this, text] { ASSERT_EQ(Ruru("add '" + file + "' '" + text + "'"), 0); });
    }
};

TEST_F(OutsideChange, SaveMergesItAndTheNextOutsideChangeToo)
{
    RunUnwatched({Menu(item::MarkAllCompleted), AddFromTheTerminal("First"), Menu(item::Save),
                  ps::AnswerMessage(MessageAnswer::Ok, kTitle, kMerged), ps::Check([&] {
                      const std::string saved = ReadFile(file);
                      EXPECT_TRUE(Contains(saved, kPaintDoorDone));
                      EXPECT_TRUE(Contains(saved, "First\r\n"));
                      EXPECT_FALSE(ctx.doc.modified);
                      EXPECT_EQ(Rows(), 6);
                  }),
                  // What was just saved is the new base: a second Save merges nothing...
                  Menu(item::Save), Unwatch(),
                  // ...until the file changes again.
                  AddFromTheTerminal("Second"), Menu(item::MarkAllNotCompleted), Menu(item::Save),
                  ps::AnswerMessage(MessageAnswer::Ok, kTitle, kMerged), ExitClean()});
    const std::string saved = ReadFile(file);
    EXPECT_TRUE(Contains(saved, "First\r\n"));
    EXPECT_TRUE(Contains(saved, "Second\r\n"));
    EXPECT_TRUE(Contains(saved, "Paint door\r\nHome\r\n\r\n3\r\n0\r\n"));
}

// A folder where the file was cannot be read as a to-do list: only then is the person asked,
// and No leaves both as they are.
TEST_F(OutsideChange, AFileThatCannotBeReadIsReplacedOnlyAfterAsking)
{
    RunUnwatched({Menu(item::MarkAllCompleted), ps::Check([&] {
                      std::filesystem::remove(file);
                      std::filesystem::create_directory(file);
                  }),
                  Menu(item::Save), ps::AnswerMessage(MessageAnswer::No, kTitle, kOverwrite), ps::Check([&] {
                      EXPECT_TRUE(std::filesystem::is_directory(file));
                      EXPECT_TRUE(ctx.doc.modified);
                      EXPECT_EQ(Status(0), "[*] " + file);
                  }),
                  Menu(item::Exit), ps::AnswerMessage(MessageAnswer::No, "Save Changes?")});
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
    RunUnwatched({Menu(item::MarkAllCompleted), ps::Check([&] { GetParam().touch(file); }), Menu(item::Save),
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
    RunUnwatched({Menu(item::MarkAllCompleted), AddFromTheTerminal("On the first file"), Menu(item::SaveAs),
                  ps::AnswerSaveFile(other), ps::Check([&] { EXPECT_EQ(ctx.doc.path, other); }),
                  // The document now stands for the other file, which nobody changed since.
                  Menu(item::Save), ExitClean()});
    EXPECT_TRUE(Contains(ReadFile(other), kPaintDoorDone));
    EXPECT_TRUE(Contains(ReadFile(file), "On the first file\r\n"));
}

} // namespace
} // namespace ruru::testing
