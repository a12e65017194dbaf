// The File menu: the save prompt's three answers, the save-name rule, failed saves that must
// not lose the document, and Open of names that do not exist or cannot be read.
#include "app/file_commands.h"
#include "storage/todo_file.h"
#include "tests/app/app_fixture.h"

#include <fstream>

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

// Every test below lists its steps before `Run` starts: menu commands, the answers to the dialogs
// they raise, and checks. Values that change during the run are therefore read inside the
// `ps::Check` lambdas, while results on disk can also be read once `Run` has returned.
constexpr const char* kPromptTitle = "Save Changes?";
constexpr const char* kPromptText = "The file has been modified. Do you want to save the changes?";

// The match is exact and case-sensitive; an empty needle is found in every string.
bool Contains(const std::string& haystack, const std::string& needle)
{
    return haystack.find(needle) != std::string::npos;
}

// "Paint door" as written after Mark All Tasks Completed (completed line "1").
constexpr const char* kPaintDoorDone = "Paint door\r\nHome\r\n\r\n3\r\n1\r\n";
// Differs from `kPaintDoorDone` only in the last digit. Matching the whole record ties that digit
// to this task and not to another one in the list.
constexpr const char* kPaintDoorOpen = "Paint door\r\nHome\r\n\r\n3\r\n0\r\n";

// `name` becomes the last part of the test's name, so it must be unique and alphanumeric.
struct PromptCase {
    const char* name;
    MessageAnswer answer;
    bool documentReplaced; // New went on
    bool fileSaved;
};

// `WithParamInterface` adds `GetParam` to the plain fixture, so `AppTest` itself can still serve
// the `TEST_F` cases.
class NewPrompt : public AppTest, public ::testing::WithParamInterface<PromptCase> {};

// Marking all tasks completed makes the document modified, which is what brings up the prompt on
// New. The list of steps is a variable because the Cancel case needs one more answer at its end.
TEST_P(NewPrompt, FollowsTheAnswer)
{
    const PromptCase& c = GetParam();
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, FiveTasks());
    std::vector<ps::Step> steps{Menu(item::MarkAllCompleted), Menu(item::New),
                                ps::AnswerMessage(c.answer, kPromptTitle, kPromptText), ps::Check([&] {
                                    if (c.documentReplaced) {
                                        EXPECT_EQ(Title(), "Velorin Ruru - Unnamed");
                                        EXPECT_EQ(Status(0), "Unnamed");
                                        EXPECT_EQ(Status(1), "Tasks : 0 / 0");
                                        EXPECT_EQ(CategoryEntries(), std::vector<std::string>{"All"});
                                        // New drops the folder along with the file name, so
                                        // nothing of the old location stays in the document.
                                        EXPECT_EQ(ctx.doc.folder, "");
                                    } else {
                                        EXPECT_EQ(Title(), "Velorin Ruru - A");
                                        // "[*] " before the path marks unsaved changes, so Cancel
                                        // must leave both the path and the mark.
                                        EXPECT_EQ(Status(0), "[*] " + file);
                                        EXPECT_EQ(Status(1), "Tasks : 5 / 5");
                                    }
                                }),
                                ExitClean()};
    // Only a kept document is still modified and asks again on Exit.
    if (!c.documentReplaced)
        steps.push_back(ps::AnswerMessage(MessageAnswer::No, kPromptTitle));
    Run({file}, std::move(steps));
    // This also checks the negative cases: after No and Cancel the file must still lack the
    // completed record, although Cancel goes on to a second prompt at Exit.
    EXPECT_EQ(Contains(ReadFile(file), kPaintDoorDone), c.fileSaved);
}

INSTANTIATE_TEST_SUITE_P(Answers, NewPrompt,
                         ::testing::Values(PromptCase{"Yes", MessageAnswer::Yes, true, true},
                                           PromptCase{"No", MessageAnswer::No, true, false},
                                           PromptCase{"Cancel", MessageAnswer::Cancel, false, false}),
                         [](const auto& param) { return std::string(param.param.name); });

// The steps hold no message answer, because New on an unmodified document must go straight
// through.
TEST_F(AppTest, NewAsksNothingWhenUnmodified)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home"}, FiveTasks());
    Run({file}, {Menu(item::New), ps::Check([&] {
                     EXPECT_EQ(Title(), "Velorin Ruru - Unnamed");
                     EXPECT_EQ(Rows(), 0);
                     // `Rows` counts what the window shows and `Count` what the document holds; an
                     // emptied view over leftover tasks would pass the first check alone.
                     EXPECT_EQ(ctx.doc.tasks.Count(), 0u);
                     EXPECT_EQ(ctx.doc.header, kFileHeader); // New keeps the header
                 }),
                 ExitClean()});
}

// A document without a file that has unsaved changes, set up behind the program's back.
ps::Step MakeUnnamedModified(AppContext& ctx)
{
    // The lambda runs when its step is reached, not when the step is built, and holds `ctx` by
    // reference, so `ctx` must outlive the run.
    return ps::Check([&ctx] {
        ctx.doc.tasks.Add(Task{.text = "Loose end"});
        ctx.doc.modified = true;
    });
}

// Yes on a document without a file leads to the save dialog, and an empty name stands for
// cancelling it. Nothing was saved, so Exit is given up; the second Exit answers No to end the
// run.
TEST_F(AppTest, ExitYesThenCancelledRequesterKeepsRunning)
{
    Run({}, {MakeUnnamedModified(ctx), Menu(item::Exit), ps::AnswerMessage(MessageAnswer::Yes, kPromptTitle),
             ps::AnswerSaveFile(""), ps::Check([&] {
                 EXPECT_FALSE(ctx.quit);
                 EXPECT_TRUE(ctx.doc.modified);
                 EXPECT_EQ(ctx.doc.path, "Unnamed");
                 EXPECT_EQ(Status(0), "[*] Unnamed");
             }),
             Menu(item::Exit), ps::AnswerMessage(MessageAnswer::No, kPromptTitle)});
}

TEST_F(AppTest, FailedSaveKeepsTheDocumentAndSaysSo)
{
    // The parent folders are not created, so the write fails. The name has no extension, which is
    // why the checks look for `target + ".vlr"`.
    const std::string target = folder.Path() + "missing/folder/list";
    Run({}, {MakeUnnamedModified(ctx), Menu(item::SaveAs), ps::AnswerSaveFile(target),
             ps::AnswerMessage(MessageAnswer::Ok, "Error"), ps::Check([&] {
                 EXPECT_TRUE(ctx.doc.modified);
                 // The chosen path is kept even though the write failed. That is why the later Yes
                 // answers lead straight to the error, with no save dialog in between.
                 EXPECT_EQ(ctx.doc.path, target + ".vlr");
                 EXPECT_EQ(Title(), "Velorin Ruru - Unnamed");
                 EXPECT_EQ(ctx.doc.tasks.Count(), 1u);
             }),
             // New must not discard it either: Yes saves again, fails again, and New stops.
             Menu(item::New), ps::AnswerMessage(MessageAnswer::Yes, kPromptTitle),
             ps::AnswerMessage(MessageAnswer::Ok, "Error"),
             ps::Check([&] { EXPECT_EQ(ctx.doc.tasks.Count(), 1u); }),
             // So must Exit: the program keeps running after the failed save.
             Menu(item::Exit), ps::AnswerMessage(MessageAnswer::Yes, kPromptTitle),
             ps::AnswerMessage(MessageAnswer::Ok, "Error"), ps::Check([&] { EXPECT_FALSE(ctx.quit); }),
             Menu(item::Exit), ps::AnswerMessage(MessageAnswer::No, kPromptTitle)});
    EXPECT_FALSE(std::filesystem::exists(target + ".vlr"));
    // Stops the test here if no message was recorded, since `front()` on an empty container is
    // undefined.
    ASSERT_FALSE(script.messages().empty());
    // Save As raises no prompt first, so the earliest message is the error from the first failed
    // save.
    const auto& [title, text] = script.messages().front();
    EXPECT_EQ(title, "Error");
    // `rfind` with position 0 can match only at the start, so a result of 0 means the text begins
    // with this sentence.
    EXPECT_EQ(text.rfind("The file could not be saved:\n\r", 0), 0u) << text;
    EXPECT_TRUE(Contains(text, target + ".vlr")) << text;
}

TEST_F(AppTest, SaveAsAppliesTheExtensionRuleAndSaveReusesThePath)
{
    struct Case {
        const char* chosen;
        const char* written;
    };
    // Only an exact ".vlr" ending is left alone: "notes.VLR" and "notes.txt" both get it added.
    // The last row shows that a dot in a folder's name does not count as the file's extension.
    const Case cases[] = {
        {"notes", "notes.vlr"},
        {"notes.vlr", "notes.vlr"},
        {"notes.VLR", "notes.VLR.vlr"},
        {"notes.txt", "notes.txt.vlr"},
        {"old.dir/notes", "old.dir/notes.vlr"},
    };
    // Without this folder the last case would fail to save, as in the test above.
    std::filesystem::create_directories(folder.Projects() + "old.dir");
    std::vector<ps::Step> steps{MakeUnnamedModified(ctx)};
    for (const Case& c : cases) {
        steps.push_back(Menu(item::SaveAs));
        steps.push_back(ps::AnswerSaveFile(folder.Projects() + c.chosen));
        // `c` is copied because the steps run after the loop has ended; what is captured by
        // reference lives until `Run` returns.
        steps.push_back(ps::Check([&, c] {
            const std::string written = folder.Projects() + c.written;
            EXPECT_EQ(ctx.doc.path, written) << c.chosen;
            EXPECT_TRUE(std::filesystem::exists(written)) << c.chosen;
            EXPECT_FALSE(ctx.doc.modified);
            EXPECT_EQ(Title(), "Velorin Ruru - Unnamed"); // an empty project name is saved as "Unnamed"
            // The first two cases both write "notes.vlr", so a file left behind would let the
            // second pass without writing. Removing the last one likewise makes the plain Save
            // below prove itself.
            std::filesystem::remove(written);
        }));
    }
    // A plain Save now writes to the last path without asking.
    steps.push_back(Menu(item::Save));
    // The document is already unmodified at this point, so Save must write even when there is
    // nothing new to save.
    steps.push_back(
        ps::Check([&] { EXPECT_TRUE(std::filesystem::exists(folder.Projects() + "old.dir/notes.vlr")); }));
    steps.push_back(ExitClean());
    Run({}, std::move(steps));
}

// The loaded name ends in ".txt" and stays so: the extension rule of Save As does not touch a
// plain Save.
TEST_F(AppTest, SaveOfALoadedFileWritesItWithoutAsking)
{
    const std::string file = WriteTodoFile(folder.Projects() + "plain.txt", "P", {}, FiveTasks());
    Run({file}, {Menu(item::MarkAllCompleted), Menu(item::Save), ps::Check([&] {
                     EXPECT_EQ(Status(0), file);
                     EXPECT_EQ(Title(), "Velorin Ruru - P");
                 }),
                 ExitClean()});
    EXPECT_TRUE(Contains(ReadFile(file), kPaintDoorDone));
}

// A list with a line after its last task, as an editor might leave it.
TEST_F(AppTest, SaveOverAFileThatWasNoCompleteListAsksOnce)
{
    const std::string file = folder.Projects() + "notes.txt";
    const std::string bytes = TodoFileBytes("P", {"Home"}, FiveTasks()) + "Ask the neighbours\n";
    {
        // Binary mode keeps the line ends as given, and the temporary stream is closed at the end
        // of the statement, so the bytes are on disk before the program opens them.
        std::ofstream(file, std::ios::binary) << bytes;
    }
    const std::string question = NotAListQuestion("notes.txt");
    Run({file},
        {Menu(item::MarkAllCompleted), Menu(item::Save),
         ps::AnswerMessage(MessageAnswer::No, kReplaceFileTitle, question), ps::Check([&] {
             // Comparing all the bytes shows that No kept the extra line and also wrote none of
             // the completed marks.
             EXPECT_EQ(ReadFile(file), bytes);
             EXPECT_TRUE(ctx.doc.modified);
             EXPECT_EQ(Status(0), "[*] " + file);
         }),
         // No stands for this Save only; Yes writes and is not asked for again.
         Menu(item::Save), ps::AnswerMessage(MessageAnswer::Yes, kReplaceFileTitle, question), ps::Check([&] {
             EXPECT_TRUE(Contains(ReadFile(file), kPaintDoorDone));
             EXPECT_FALSE(Contains(ReadFile(file), "neighbours"));
             EXPECT_FALSE(ctx.doc.modified);
         }),
         Menu(item::MarkAllNotCompleted), Menu(item::Save), ExitClean()});
    // The last Save had no question to answer; the "0" shows that it did reach the file.
    EXPECT_TRUE(Contains(ReadFile(file), kPaintDoorOpen));
}

TEST_F(AppTest, OpenOfAMissingNameCreatesAnEmptyList)
{
    const std::string name = folder.Projects() + "new.vlr";
    Run({}, {Menu(item::Open), ps::AnswerOpenFile(name), ps::Check([&] {
                 // The created list has an empty project name, so nothing follows the dash, unlike
                 // the "Unnamed" shown after New.
                 EXPECT_EQ(Title(), "Velorin Ruru - ");
                 EXPECT_EQ(Status(0), name);
                 EXPECT_EQ(Rows(), 0);
             }),
             ExitClean()});
    // No step saves, so the file comes from opening the name.
    EXPECT_TRUE(std::filesystem::exists(name));
}

TEST_F(AppTest, OpenLoadsAndShowsTheChosenFile)
{
    const std::string file = WriteTodoFile(folder.Projects() + "b.vlr", "Bee", {"Home", "Work"}, FiveTasks());
    Run({}, {Menu(item::Open), ps::AnswerOpenFile(file), ps::Check([&] {
                 EXPECT_EQ(Title(), "Velorin Ruru - Bee");
                 EXPECT_EQ(Status(1), "Tasks : 5 / 5");
                 // "All" comes before the file's own categories. The outer parentheses keep the
                 // macro from splitting the braced list at its commas.
                 EXPECT_EQ(CategoryEntries(), (std::vector<std::string>{"All", "Home", "Work"}));
             }),
             ExitClean()});
}

TEST_F(AppTest, OpenOfAnUnreadableNameLeavesAnEmptyDocumentWithoutFile)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home"}, FiveTasks());
    const std::string unreadable = folder.Projects() + "a folder.vlr";
    // A folder with a list's name exists, so it is not taken for a new list, yet it cannot be read
    // as a file.
    std::filesystem::create_directories(unreadable);
    Run({file}, {Menu(item::Open), ps::AnswerOpenFile(unreadable), ps::Check([&] {
                     EXPECT_EQ(Rows(), 0);
                     EXPECT_EQ(CategoryEntries(), std::vector<std::string>{"All"});
                     // Neither the old path nor the unreadable one may remain, or the Save below
                     // would write there without asking.
                     EXPECT_EQ(ctx.doc.path, "Unnamed");
                 }),
                 // A Save must ask for a name rather than write over the unread file.
                 Menu(item::Save), ps::AnswerSaveFile(""), ExitClean()});
    EXPECT_TRUE(std::filesystem::is_directory(unreadable));
}

// No gives up the changes only if Open goes on; cancelling the file dialog must leave the list as
// it was, still modified.
TEST_F(AppTest, OpenAnsweredNoThenCancelledKeepsTheModifiedDocument)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home"}, FiveTasks());
    Run({file}, {Menu(item::MarkAllCompleted), Menu(item::Open),
                 ps::AnswerMessage(MessageAnswer::No, kPromptTitle), ps::AnswerOpenFile(""), ps::Check([&] {
                     EXPECT_TRUE(ctx.doc.modified);
                     EXPECT_EQ(Status(1), "Tasks : 5 / 5");
                     EXPECT_EQ(Title(), "Velorin Ruru - A");
                 }),
                 Menu(item::Exit), ps::AnswerMessage(MessageAnswer::No, kPromptTitle)});
    // Both prompts were answered No, so the file still has the "0" it was written with.
    EXPECT_TRUE(Contains(ReadFile(file), kPaintDoorOpen));
}

} // namespace
} // namespace ruru::testing
