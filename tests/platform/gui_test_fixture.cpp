// Failure capture uses gtest-spi so the harness tests can assert on the failures it raises
// without failing themselves.
#include "gui_test_fixture.h"

#include <gtest/gtest-spi.h>

namespace ruru::platform::testing {

// Failures raised on other threads are not intercepted and still count against the running test.
// The order of the returned messages is the order in which `body` raised them, and a `body` that
// raises none gives an empty vector.
std::vector<std::string> CaptureFailures(const std::function<void()>& body)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        body();
    }
    // Read only after the inner scope has ended: the reporter's destructor puts the previous one
    // back, so later failures reach the running test again.
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i)
        messages.emplace_back(results.GetTestPartResult(i).message());
    return messages;
}

std::vector<Event> GuiTest::EventsUntilClose(int window)
{
    std::vector<Event> events;
    for (;;) {
        const Event event = WaitEvent(*gui);
        if (event.kind == EventKind::Other)
            continue;
        // Stored before the check below, so the awaited close request is the last element. A close
        // request for another window is kept too, but the loop goes on.
        events.push_back(event);
        if (event.kind == EventKind::CloseRequest && event.window == window)
            return events;
    }
}

void GuiTest::OpenPlainWindow(int window, Size inner)
{
    ASSERT_TRUE(OpenWindow(*gui, window, "Test", inner, WindowFrame{}, Placement::CentreOnScreen));
}

} // namespace ruru::platform::testing
