// The harness itself: requesters answered in script order, and every way a script and the
// program can disagree ending in a failure that names the step rather than in a hang.
#include "gui_test_fixture.h"

namespace ruru::platform::testing {
namespace {

using HarnessTest = GuiTest;

// A substring search, so a test can name the telling part of a message without its whole wording.
// An empty list gives false.
bool Mentions(const std::vector<std::string>& failures, const std::string& text)
{
    for (const std::string& failure : failures) {
        if (failure.find(text) != std::string::npos)
            return true;
    }
    return false;
}

TEST_F(HarnessTest, RequestersAnswerInScriptOrder)
{
    GuiScript script(*gui);
    // Six steps for the six requesters below, in the same order. The last one names no title or
    // text, so it answers the "Info" box whatever that says.
    script.Add({AnswerMessage(MessageAnswer::Yes, "Save?", "Save the list?\n\r"),
                AnswerOpenFile("/tmp/a.vlr"), AnswerSaveFile(""), AnswerFolder("/tmp/in/"),
                AnswerText("Home"), AnswerMessage(MessageAnswer::Ok)});
    Requesters& ask = script.requesters();
    EXPECT_EQ(ask.MessageBox("Save?", "Save the list?\n\r", MessageButtons::YesNoCancel), MessageAnswer::Yes);
    EXPECT_EQ(ask.OpenFileRequester("Open", "/tmp", "Ruru Files (*.vlr)|*.vlr"), "/tmp/a.vlr");
    EXPECT_EQ(ask.SaveFileRequester("Save", "/tmp", "Ruru Files (*.vlr)|*.vlr"), "");
    EXPECT_EQ(ask.FolderRequester("Pick", "/tmp"), "/tmp/in/");
    EXPECT_EQ(ask.TextRequester("Add Category", "Name?", ""), "Home");
    EXPECT_EQ(ask.MessageBox("Info", "Done", MessageButtons::Ok), MessageAnswer::Ok);
    EXPECT_TRUE(script.finished());
    // Only message boxes are recorded here; the four file, folder and text requesters in between
    // leave no entry.
    const std::vector<std::pair<std::string, std::string>> shown = {{"Save?", "Save the list?\n\r"},
                                                                    {"Info", "Done"}};
    EXPECT_EQ(script.messages(), shown);
}

TEST_F(HarnessTest, UnexpectedRequestersFailAndAnswerAsClosed)
{
    std::vector<std::string> failures;
    // The expectations inside the body are captured as well, so a wrong answer there would raise
    // the count above the one failure expected. The message box fails and answers No without using
    // up the step, which then serves the file requester.
    failures = CaptureFailures([&] {
        GuiScript script(*gui);
        script.Add({AnswerOpenFile("/tmp/a.vlr")});
        EXPECT_EQ(script.requesters().MessageBox("T", "X", MessageButtons::YesNo), MessageAnswer::No);
        EXPECT_EQ(script.requesters().OpenFileRequester("Open", "", ""), "/tmp/a.vlr") << "the step is kept";
    });
    // An assertion rather than an expectation, because `failures[0]` is read below and must exist.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(Mentions(failures, "message box \"T\": \"X\", but the next step is AnswerOpenFile"))
        << failures[0];

    failures = CaptureFailures([&] {
        GuiScript script(*gui);
        // The first step gives two failures, one for the title and one for the text. The second
        // answers Yes to a box that has only OK, which makes three.
        script.Add({AnswerMessage(MessageAnswer::Yes, "Wrong", "Words"), AnswerMessage(MessageAnswer::Yes)});
        script.requesters().MessageBox("Right", "Text", MessageButtons::YesNo);
        EXPECT_EQ(script.requesters().MessageBox("Oops", "Only OK", MessageButtons::Ok), MessageAnswer::Ok)
            << "closed as the real box is";
    });
    EXPECT_EQ(failures.size(), 3u);
    EXPECT_TRUE(Mentions(failures, "title of")) << ::testing::PrintToString(failures);
    EXPECT_TRUE(Mentions(failures, "text of")) << ::testing::PrintToString(failures);
    EXPECT_TRUE(Mentions(failures, "is not a button of")) << ::testing::PrintToString(failures);

    // The script is empty from the start. The first requester raises the single failure and
    // returns an empty string; the second adds none and answers Cancel, where the YesNo box above
    // was closed with No.
    failures = CaptureFailures([&] {
        GuiScript script(*gui);
        EXPECT_EQ(script.requesters().TextRequester("Add Category", "Name?", "x"), "");
        EXPECT_EQ(script.requesters().MessageBox("Q", "Y/N/C", MessageButtons::YesNoCancel),
                  MessageAnswer::Cancel);
    });
    ASSERT_EQ(failures.size(), 1u) << "after the first, the run is over and requesters are closed quietly";
    EXPECT_TRUE(Mentions(failures, "with no steps left"));
}

TEST_F(HarnessTest, WaitingWithNoStepsLeftEndsTheRun)
{
    OpenPlainWindow(0);
    OpenPlainWindow(2);
    OpenPlainWindow(7);
    std::vector<Event> closes;
    const auto waitForClose = [&](int window) {
        // A dialog's loop: it takes every event and drops those of other windows.
        for (;;) {
            // Each close request is stored before its window is compared, so `closes` also shows
            // those that this loop drops.
            const Event event = WaitEvent(*gui);
            if (event.kind == EventKind::CloseRequest)
                closes.push_back(event);
            if (event.kind == EventKind::CloseRequest && event.window == window)
                return;
        }
    };
    const std::vector<std::string> failures = CaptureFailures([&] {
        GuiScript script(*gui);
        // Window 7 is asked first and the loop drops that request, then 2 is asked and the loop
        // returns. Window 7 stays open, so the second wait sees 7 again before 0, which gives 7,
        // 2, 7, 0. Both waits together raise one failure.
        waitForClose(2);
        CloseWindow(*gui, 2);
        waitForClose(0);
    });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(Mentions(failures, "program waited with no steps left"));
    // The innermost window is asked first, then each other one in turn.
    EXPECT_EQ(closes, (std::vector<Event>{CloseEvent(7), CloseEvent(2), CloseEvent(7), CloseEvent(0)}));
}

TEST_F(HarnessTest, StepsOutOfPlaceAreReported)
{
    OpenPlainWindow(2);
    const std::vector<std::string> failures = CaptureFailures([&] {
        GuiScript script(*gui);
        // The loop waits while the next step is a requester's answer, which is the first failure.
        // The close box step still plays and ends the loop, so the click after it is left over and
        // becomes the second. The script is destroyed inside the captured body, so what it reports
        // at its end is counted too.
        script.Add({AnswerText("early"), PressCloseBox(2), ClickButton(2, 1)});
        EventsUntilClose(2);
        EXPECT_FALSE(script.finished());
    });
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_TRUE(Mentions(failures, "next step is AnswerText(\"early\") (no requester was shown)"));
    EXPECT_TRUE(Mentions(failures, "step never played: ClickButton(2, 1)"));
}

TEST_F(HarnessTest, LauncherRecordsInsteadOfStarting)
{
    GuiScript script(*gui);
    OpenWithShell(script.launcher(), "/opt/ruru/", "help/index.htm");
    OpenWithShell(script.launcher(), "/opt/ruru/", "mailto:someone@example.org");
    const std::vector<std::vector<std::string>> launches = {{"xdg-open", "/opt/ruru/help/index.htm"},
                                                            {"xdg-open", "mailto:someone@example.org"}};
    // The relative name is joined to the base folder and launched from the folder that holds the
    // file. The mail address is passed on unchanged, with an empty launch folder.
    EXPECT_EQ(script.launches(), launches);
    EXPECT_EQ(script.launchFolders(), (std::vector<std::string>{"/opt/ruru/help/", ""}));
}

} // namespace
} // namespace ruru::platform::testing
