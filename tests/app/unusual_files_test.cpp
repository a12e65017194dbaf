// Files that are not plain lists where the window expects one: a named pipe (whose plain open
// waits for a writer for good) as the list, in place of the open list, or named like a
// conflict copy, and a link named like a conflict copy. The window never waits on one; each
// pipe's guard lets a stuck open go at its deadline, so a fault fails instead of hanging.
#include "app/follow_file.h"
#include "tests/app/app_fixture.h"
#include "tests/storage/pipe_guard.h"

#include <filesystem>
#include <optional>

namespace ruru::testing {
namespace {

using platform::MessageAnswer;
using test::PipeGuard;

constexpr const char* kUnreadable =
    "The file can no longer be read as a to-do list.\n\rThe list stays open as "
    "it is; Save writes the file again.";

class UnusualFiles : public AppTest {
protected:
    std::string file = WriteTodoFile(folder.Projects() + "list.vlr", "L", {"Home", "Work"}, FiveTasks());
};

TEST_F(UnusualFiles, APipeGivenAsTheListOpensNothing)
{
    PipeGuard pipe(folder.Projects() + "pipe.vlr");
    ASSERT_TRUE(pipe.Made());
    Run({pipe.Path()}, {ps::Check([&] {
                            EXPECT_EQ(Rows(), 0);
                            EXPECT_EQ(ctx.doc.path, kUnnamed);
                            EXPECT_FALSE(ctx.doc.modified);
                        }),
                        ExitClean()});
    EXPECT_FALSE(pipe.Freed()) << "the window waited for a writer";
    EXPECT_TRUE(std::filesystem::is_fifo(pipe.Path()));
}

TEST_F(UnusualFiles, AListReplacedByAPipeIsKeptAndToldOnce)
{
    std::optional<PipeGuard> pipe;
    Run({file}, {ps::Check([&] {
                     pipe.emplace(folder.Projects() + "pipe.new");
                     ASSERT_TRUE(pipe->Made());
                     ASSERT_TRUE(pipe->MoveTo(file));
                 }),
                 ps::AwaitMessage(MessageAnswer::Ok, kFileChangedTitle, kUnreadable), ps::Check([&] {
                     EXPECT_EQ(Rows(), 5);
                     EXPECT_TRUE(ctx.doc.modified);
                 }),
                 Menu(item::Exit), ps::AnswerMessage(MessageAnswer::No, "Save Changes?")});
    EXPECT_FALSE(pipe->Freed()) << "the window waited for a writer";
}

TEST_F(UnusualFiles, APipeOrALinkNamedLikeAConflictCopyIsNotOffered)
{
    const std::string elsewhere =
        WriteTodoFile(folder.Path() + "elsewhere.vlr", "Other", {"Home"}, {MakeTask("Not ours", "Home")});
    std::filesystem::create_symlink(elsewhere,
                                    folder.Projects() + "list.sync-conflict-20240501-093000-ABCDEF1.vlr");
    PipeGuard pipe(folder.Projects() + "list.sync-conflict-20240502-093000-ABCDEF1.vlr");
    ASSERT_TRUE(pipe.Made());
    Run({file}, {ps::Check([&] {
                     EXPECT_EQ(Rows(), 5);
                     EXPECT_TRUE(script.messages().empty());
                 }),
                 ExitClean()});
    EXPECT_FALSE(pipe.Freed()) << "the window waited for a writer";
}

} // namespace
} // namespace ruru::testing
