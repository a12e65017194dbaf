// A fresh toolkit per test, plus the program side of a scripted run: wait for events the
// way the program's loops do and keep the ones a test asserts on.
#pragma once

#include "platform/gui.h"
#include "tests/harness/gui_script.h"

#include <QPointer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace ruru::platform {

inline void PrintTo(const Event& event, std::ostream* out)
{
    static const char* const kinds[] = {"Control",   "Menu",          "CloseRequest",
                                        "Other",     "FolderChanged", "FilesDropped",
                                        "RowsMoved", "LaunchFailed",  "SubmenuOpening"};
    *out << '{' << event.window << ", " << kinds[static_cast<int>(event.kind)] << ", " << event.item << ", "
         << event.type << '}';
}

} // namespace ruru::platform

namespace ruru::platform::testing {

inline Event ControlEvent(int window, int control, int type)
{
    return Event{window, EventKind::Control, control, type};
}
inline Event MenuEvent(int window, int item)
{
    return Event{window, EventKind::Menu, item, 0};
}
inline Event CloseEvent(int window)
{
    return Event{window, EventKind::CloseRequest, 0, 0};
}

// The widget behind a guarded pointer that a test expects alive; a dead one ends the test
// binary with a message rather than dereferencing null.
template <typename T> T& Live(const QPointer<T>& pointer)
{
    T* widget = pointer.data();
    if (widget == nullptr) {
        std::fprintf(stderr, "widget expected alive is gone\n");
        std::abort();
    }
    return *widget;
}

// Messages of the test failures that `body` raised; they do not fail the running test.
std::vector<std::string> CaptureFailures(const std::function<void()>& body);

class GuiTest : public ::testing::Test {
protected:
    // Waits like a program loop until `window`'s close box is pressed; returns every event
    // except the "other" ones, the close request included.
    std::vector<Event> EventsUntilClose(int window);
    void OpenPlainWindow(int window, Size inner = {400, 300});

    int argc = 1;
    char programName[16] = "platform_tests";
    char* argv[2] = {programName, nullptr};
    GuiHandle gui = CreateGui(argc, argv);
};

} // namespace ruru::platform::testing
