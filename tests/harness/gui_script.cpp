// The script: a queue of steps consumed from two ends of the program -- the idle hook (the
// program waits for the person) and the requesters (the program asks the person). A step
// that does not fit what the program does is a test failure, never a hang.
#include "tests/harness/gui_script.h"

#include "platform/gui_state.h"
#include "tests/harness/script_state.h"

#include <QDeadlineTimer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <optional>

namespace ruru::platform::testing {

namespace {

// Waits answered after the script ran out, before the run is given up as stuck.
constexpr int kMaxWaitsAfterEnd = 200;

// An answer kind missing from this list would be handed to PlayStep by OnIdle as if the person
// could act it out, so a new Answer kind has to be added here too.
bool IsAnswer(Step::Kind kind)
{
    return kind == Step::Kind::AnswerMessage || kind == Step::Kind::AnswerOpenFile ||
           kind == Step::Kind::AnswerSaveFile || kind == Step::Kind::AnswerFolder ||
           kind == Step::Kind::AnswerText;
}

// Tells whether a box with these buttons can give the scripted answer; MessageBox checks it before
// passing the answer on.
bool Offers(MessageButtons buttons, MessageAnswer answer)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return answer == MessageAnswer::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoDefaultNo:
        return answer == MessageAnswer::Yes || answer == MessageAnswer::No;
    case MessageButtons::YesNoCancel:
        // Accepts by exclusion: a value added to MessageAnswer would count as offered here until
        // this case is changed.
        return answer != MessageAnswer::Ok;
    }
    return false;
}

} // namespace

// The hook, the requesters and the launcher all work on this one object through a raw pointer or
// references, so it has to stay at one address; GuiScript keeps it on the heap.
struct GuiScript::State {
    explicit State(Gui& owner) : gui(owner), scriptedRequesters(*this), recordingLauncher(*this) {}

    // Takes the next step when it is the answer of kind `kind`; otherwise reports and
    // returns nothing, so the requester is answered as if closed.
    std::optional<Step> TakeAnswer(Step::Kind kind, const std::string& shown)
    {
        // The end of the script has been reported once already, here or in OnIdle, so later
        // requesters get no step and add no further failure.
        if (ended)
            return std::nullopt;
        if (steps.empty()) {
            ADD_FAILURE() << "program showed " << shown << " with no steps left";
            ended = true;
            return std::nullopt;
        }
        // On a mismatch the step stays at the front: the requester it was meant for can still take
        // it, and otherwise OnIdle reports it.
        if (steps.front().kind != kind) {
            ADD_FAILURE() << "program showed " << shown << ", but the next step is "
                          << steps.front().Describe();
            return std::nullopt;
        }
        Step step = std::move(steps.front());
        steps.pop_front();
        // An awaited answer may have started the deadline; clearing the flag gives the next
        // waiting step its full time.
        waitStarted = false;
        return step;
    }

    // One call plays at most one step and then returns to the program, which handles what the step
    // caused before it waits again.
    void OnIdle()
    {
        if (steps.empty()) {
            if (!ended) {
                ADD_FAILURE() << "program waited with no steps left";
                ended = true;
            }
            // The counter reaches this test with 0 to 199 on the first 200 waits, each of which
            // requests a close; the next wait finds 200 and ends the process.
            if (waitsAfterEnd >= kMaxWaitsAfterEnd) {
                ADD_FAILURE() << "program still waits after the script ended; run abandoned";
                // _Exit runs no destructors and need not flush stdio buffers, so the failures
                // printed so far are pushed out by hand.
                std::fflush(stdout);
                std::fprintf(stderr, "GuiScript: program does not end after the script ran out\n");
                std::_Exit(1);
            }
            RequestCloseOfAWindow(gui, waitsAfterEnd++);
            return;
        }
        if (WaitsForProgram(steps.front()))
            return;
        // Moved out and popped before it plays, so that a requester shown while the step runs
        // finds the following step at the front.
        Step step = std::move(steps.front());
        steps.pop_front();
        // A requester takes its answer through TakeAnswer, so an answer that reaches this point
        // was never asked for. It is dropped, and the run goes on with the step after it.
        if (IsAnswer(step.kind)) {
            ADD_FAILURE() << "program waited for an event, but the next step is " << step.Describe()
                          << " (no requester was shown)";
            return;
        }
        // Returns ahead of DismissPopups, so assertions can look at an open popup or submenu and
        // the next step can still use it.
        if (step.kind == Step::Kind::Check) {
            if (step.body)
                step.body();
            return;
        }
        // Choosing an entry needs the popup that is showing; any other action starts with popups
        // dismissed.
        if (step.kind != Step::Kind::ChoosePopupItem)
            DismissPopups(gui);
        PlayStep(gui, step);
    }

    // True while the step at the front waits for the program to act by itself: Qt's loop is
    // then run until an event comes or the deadline passes, which fails the step. A fulfilled
    // WaitUntil is taken off.
    bool WaitsForProgram(const Step& front)
    {
        const bool awaitedAnswer = front.kind == Step::Kind::AnswerMessage && front.awaited;
        if (front.kind != Step::Kind::WaitUntil && !awaitedAnswer) {
            waitStarted = false;
            return false;
        }
        // Tested before the deadline, so a condition that holds by now counts even if the time has
        // just run out.
        if (front.kind == Step::Kind::WaitUntil && front.until()) {
            steps.pop_front();
            waitStarted = false;
            return true;
        }
        // The deadline is set once per step and kept across calls: the 20 seconds cover the whole
        // wait and do not start anew with each event.
        if (!waitStarted) {
            waitStarted = true;
            deadline.setRemainingTime(std::chrono::seconds(kProgramDeadlineSeconds));
        }
        if (deadline.hasExpired()) {
            // The step is described before the pop, because `front` refers to the queue's own
            // element.
            ADD_FAILURE() << "the program did not act by itself in time for " << front.Describe();
            steps.pop_front();
            waitStarted = false;
            return true;
        }
        // The timer wakes the wait at the deadline should nothing else happen.
        wake.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
        // Blocks until at least one event is handled. The caller then returns to the program, and
        // the condition is tested again at its next wait.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        wake.stop();
        return true;
    }

    struct ScriptedRequesters final : Requesters {
        explicit ScriptedRequesters(State& owner) : state(owner) {}

        MessageAnswer MessageBox(std::string_view title, std::string_view text,
                                 MessageButtons buttons) override
        {
            // Recorded before a step is looked for, so messages() also holds boxes the script had
            // no answer for.
            state.messages.emplace_back(std::string(title), std::string(text));
            const std::string shown =
                "a message box \"" + std::string(title) + "\": \"" + std::string(text) + '"';
            const std::optional<Step> step = state.TakeAnswer(Step::Kind::AnswerMessage, shown);
            if (!step)
                return ClosingAnswer(buttons);
            if (!step->expectedTitle.empty()) {
                // A wrong title or text fails the test without stopping it; the scripted answer is
                // still given.
                EXPECT_EQ(step->expectedTitle, title) << "title of " << shown;
            }
            if (!step->expectedText.empty()) {
                EXPECT_EQ(step->expectedText, text) << "text of " << shown;
            }
            // The step's own `answer` is not used here, so the check against the offered buttons
            // is skipped.
            if (step->pressEnter)
                return DefaultAnswer(buttons);
            // For example, a scripted Ok on a YesNo box is reported, and the box gets its closing
            // answer instead.
            if (!Offers(buttons, step->answer)) {
                ADD_FAILURE() << step->Describe() << " is not a button of " << shown;
                return ClosingAnswer(buttons);
            }
            return step->answer;
        }

        std::string OpenFileRequester(std::string_view title, std::string_view, std::string_view) override
        {
            return Answer(Step::Kind::AnswerOpenFile, "an open-file requester \"" + std::string(title) + '"');
        }

        std::string SaveFileRequester(std::string_view title, std::string_view, std::string_view) override
        {
            return Answer(Step::Kind::AnswerSaveFile, "a save-file requester \"" + std::string(title) + '"');
        }

        std::string FolderRequester(std::string_view prompt, std::string_view) override
        {
            return Answer(Step::Kind::AnswerFolder, "a folder requester \"" + std::string(prompt) + '"');
        }

        std::string TextRequester(std::string_view title, std::string_view, std::string_view) override
        {
            return Answer(Step::Kind::AnswerText, "a text requester \"" + std::string(title) + '"');
        }

        // Shared by the file, folder and text requesters. An empty string means cancel, so a
        // missing step and a scripted "" look the same to the program.
        std::string Answer(Step::Kind kind, const std::string& shown)
        {
            const std::optional<Step> step = state.TakeAnswer(kind, shown);
            return step ? step->text : std::string();
        }

        State& state;
    };

    struct RecordingLauncher final : ShellLauncher {
        explicit RecordingLauncher(State& owner) : state(owner) {}

        void StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& workingFolder) override
        {
            // Program "a" with arguments "b" and "c" is recorded as {"a", "b", "c"}.
            std::vector<std::string> launch{program};
            launch.insert(launch.end(), arguments.begin(), arguments.end());
            state.launches.push_back(std::move(launch));
            // Pushed together with the launch, so the same index in both lists belongs to one
            // launch.
            state.launchFolders.push_back(workingFolder);
            if (onward != nullptr)
                onward->StartDetached(program, arguments, workingFolder);
        }

        std::vector<LaunchFailure> TakeFailures() override
        {
            return onward == nullptr ? std::vector<LaunchFailure>{} : onward->TakeFailures();
        }

        // Not owned: a launcher given to StartLaunchesWith has to outlive its use here. While
        // null, launches are only recorded and TakeFailures returns an empty list.
        ShellLauncher* onward = nullptr;
        State& state;
    };

    Gui& gui;
    std::deque<Step> steps;
    std::vector<std::vector<std::string>> launches;
    std::vector<std::string> launchFolders;
    std::vector<std::pair<std::string, std::string>> messages;
    bool waitStarted = false; // the front step waits for the program; since `deadline` was set
    // Holds a meaningful time only while waitStarted is true.
    QDeadlineTimer deadline;
    QTimer wake;
    bool ended = false; // the script ran out: requesters get closing answers, windows close requests
    int waitsAfterEnd = 0;
    ScriptedRequesters scriptedRequesters;
    RecordingLauncher recordingLauncher;
};

GuiScript::GuiScript(Gui& gui) : state(std::make_unique<State>(gui))
{
    State* inner = state.get();
    // The hook keeps a raw pointer to the state, so it must not outlive this object; the
    // destructor removes it.
    SetIdleHook(gui, [inner] { inner->OnIdle(); });
}

GuiScript::~GuiScript()
{
    // Removed first, while the state still exists, so no idle call can reach it once it is
    // destroyed.
    SetIdleHook(state->gui, {});
    for (const Step& step : state->steps)
        ADD_FAILURE() << "step never played: " << step.Describe();
}

void GuiScript::Add(std::vector<Step> steps)
{
    // New steps join at the back, behind those still waiting, so several calls play in the order
    // they were made.
    for (Step& step : steps)
        state->steps.push_back(std::move(step));
}

Requesters& GuiScript::requesters()
{
    return state->scriptedRequesters;
}

ShellLauncher& GuiScript::launcher()
{
    return state->recordingLauncher;
}

void GuiScript::StartLaunchesWith(ShellLauncher& real)
{
    state->recordingLauncher.onward = &real;
}

const std::vector<std::vector<std::string>>& GuiScript::launches() const
{
    // A reference to the live list, which grows with later launches and ends with the script.
    return state->launches;
}

const std::vector<std::string>& GuiScript::launchFolders() const
{
    return state->launchFolders;
}

const std::vector<std::pair<std::string, std::string>>& GuiScript::messages() const
{
    return state->messages;
}

bool GuiScript::finished() const
{
    // Steps leave the queue before they play, so a Check that is the last step already sees true
    // from within its body.
    return state->steps.empty();
}

} // namespace ruru::platform::testing
