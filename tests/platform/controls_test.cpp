// Each kind of control driven through the harness: what the person does must arrive as the
// program's events, and what the program wrote must read back byte for byte.
#include "gui_test_fixture.h"
#include "platform/gui_state.h"
#include "platform/gui_widgets.h"

#include <QAbstractSlider>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QWindow>
#include <functional>

namespace ruru::platform::testing {
namespace {

using ControlsTest = GuiTest;

const std::string kLatin1 = "\xE9t\xE9"; // "été" in Latin-1: not valid UTF-8

TEST_F(ControlsTest, PersonActionsArriveAsControlEvents)
{
    OpenPlainWindow(2, {610, 300});
    ASSERT_TRUE(CreateButton(*gui, 2, 16, {400, 140, 90, 20}, "Add"));
    ASSERT_TRUE(CreateCheckBox(*gui, 2, 18, {100, 110, 100, 20}, "Completed"));
    ASSERT_TRUE(CreateTextField(*gui, 2, 11, {100, 10, 400, 20}, "", false));
    ASSERT_TRUE(CreateComboBox(*gui, 2, 12, {100, 30, 400, 100}));
    ASSERT_TRUE(CreateListBox(*gui, 2, 15, {10, 160, 200, 100}));
    ASSERT_TRUE(CreateHyperlink(*gui, 2, 20, {300, 200, 100, 15}, "example.org", Colour{255, 0, 0}));
    for (const char* entry : {"Home", "Work", "Garden"}) {
        AddEntry(*gui, 2, 12, entry);
        AddEntry(*gui, 2, 15, entry);
    }

    GuiScript script(*gui);
    // The second SetCheck finds the box already checked, and typing raises no event of its own, so
    // neither adds an entry to the expected list.
    script.Add({ClickButton(2, 16), SetCheck(2, 18, true), SetCheck(2, 18, true), TypeText(2, 11, "Buy milk"),
                ChooseEntry(2, 12, 1), ChooseEntry(2, 15, 2), ClickButton(2, 20), Check([&] {
                    EXPECT_TRUE(IsChecked(*gui, 2, 18));
                    EXPECT_EQ(ControlText(*gui, 2, 11), "Buy milk");
                    EXPECT_EQ(SelectedEntryText(*gui, 2, 12), "Work");
                    EXPECT_EQ(ControlText(*gui, 2, 12), "Work");
                    EXPECT_EQ(SelectedEntry(*gui, 2, 15), 2);
                }),
                PressCloseBox(2)});

    // Choosing in a combo box gives three events, and the changed selection is reported only after
    // the list has closed. Choosing in a list box gives one.
    const std::vector<Event> expected = {
        ControlEvent(2, 16, kControlActivated),      ControlEvent(2, 18, kControlActivated),
        ControlEvent(2, 12, kComboOpened),           ControlEvent(2, 12, kComboClosed),
        ControlEvent(2, 12, kComboSelectionChanged), ControlEvent(2, 15, kControlActivated),
        ControlEvent(2, 20, kControlActivated),      CloseEvent(2),
    };
    EXPECT_EQ(EventsUntilClose(2), expected);
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(IsWindowOpen(*gui, 2)) << "the close box only asks; the program closes";
    const QWidget& link = Live(FindControl(*gui, 2, 20)->widget);
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(ControlsTest, ProgramChangesRaiseNoEvents)
{
    OpenPlainWindow(2);
    CreateCheckBox(*gui, 2, 18, {0, 0, 100, 20}, "Completed");
    CreateComboBox(*gui, 2, 12, {0, 30, 100, 100});
    CreateListBox(*gui, 2, 15, {0, 60, 100, 100});
    CreateScrollBar(*gui, 2, 5, {0, 200, 200, 20}, 0, 14, 1);
    AddEntry(*gui, 2, 12, "a");
    AddEntry(*gui, 2, 15, "a");
    // Each call from here on really changes something, such as a box from clear to checked or a
    // selection from none to the first entry, so the silence is not due to there being nothing to
    // report.
    SetChecked(*gui, 2, 18, true);
    SelectEntry(*gui, 2, 12, 0);
    SelectEntry(*gui, 2, 15, 0);
    SetControlText(*gui, 2, 12, "a");
    SetScrollBarPosition(*gui, 2, 5, 3);

    GuiScript script(*gui);
    script.Add({PressCloseBox(2)});
    // The close event marks the end of the wait. An event raised by one of the changes above would
    // have come before it and made the list longer.
    EXPECT_EQ(EventsUntilClose(2), std::vector<Event>{CloseEvent(2)});
}

TEST_F(ControlsTest, TextsReadBackByteForByte)
{
    OpenPlainWindow(2);
    SetWindowTitle(*gui, 2, kLatin1);
    // Qt reads a single & in a button's caption as the mark of a shortcut letter, so this caption
    // also checks that the & comes back as it was written.
    CreateButton(*gui, 2, 1, {0, 0, 80, 20}, kLatin1 + " & co");
    CreateCheckBox(*gui, 2, 2, {0, 20, 80, 20}, kLatin1);
    CreateLabel(*gui, 2, 3, {0, 40, 80, 20}, kLatin1, TextAlign::Right);
    CreateHyperlink(*gui, 2, 4, {0, 60, 80, 20}, kLatin1, Colour{255, 0, 0});
    CreateTextField(*gui, 2, 5, {0, 80, 80, 20}, kLatin1, false);
    CreateTextField(*gui, 2, 6, {0, 100, 80, 20}, "", true);
    SetControlText(*gui, 2, 6, kLatin1);
    CreateComboBox(*gui, 2, 7, {0, 120, 80, 100});
    AddEntry(*gui, 2, 7, "x");
    AddEntry(*gui, 2, 7, kLatin1);
    // Entry 0 is renamed and entry 1 is then selected, so the checks below cover both a changed
    // entry and an added one.
    SetEntryText(*gui, 2, 7, 0, kLatin1 + "2");
    SelectEntry(*gui, 2, 7, 1);

    EXPECT_EQ(WindowTitle(*gui, 2), kLatin1);
    EXPECT_EQ(ControlText(*gui, 2, 1), kLatin1 + " & co");
    EXPECT_EQ(ControlText(*gui, 2, 2), kLatin1);
    EXPECT_EQ(ControlText(*gui, 2, 3), kLatin1);
    EXPECT_EQ(ControlText(*gui, 2, 4), kLatin1);
    EXPECT_EQ(ControlText(*gui, 2, 5), kLatin1);
    EXPECT_EQ(ControlText(*gui, 2, 6), kLatin1);
    EXPECT_EQ(EntryText(*gui, 2, 7, 0), kLatin1 + "2");
    // A QLineEdit cuts its text at 32767 characters unless it is given another limit, so 64000
    // goes well past that default.
    const std::string longNote(64000, 'n');
    SetControlText(*gui, 2, 6, longNote);
    EXPECT_EQ(ControlText(*gui, 2, 6), longNote) << "a long text is not cut";
    EXPECT_EQ(SelectedEntryText(*gui, 2, 7), kLatin1);

    // Once the person edits a field, the edited text counts (as UTF-8).
    GuiScript script(*gui);
    // The typed word looks the same as the Latin-1 text the program wrote but has other bytes.
    // Reading back the program's old bytes after the edit would therefore show.
    script.Add({TypeText(2, 5, "\xC3\xA9t\xC3\xA9"), PressCloseBox(2)});
    EventsUntilClose(2);
    EXPECT_EQ(ControlText(*gui, 2, 5), "\xC3\xA9t\xC3\xA9");
}

// The to-do file keeps a text on one line: however a line break comes into a one-line field,
// each run of CR and LF becomes one space, and the caret stays where the person left it.
TEST_F(ControlsTest, OneLineFieldsTurnLineBreaksIntoSpaces)
{
    OpenPlainWindow(2);
    ASSERT_TRUE(CreateTextField(*gui, 2, 5, {0, 0, 300, 20}, "Buy\r\nmilk", false));
    EXPECT_EQ(ControlText(*gui, 2, 5), "Buy milk") << "as created";
    auto& field = static_cast<QLineEdit&>(Live(FindControl(*gui, 2, 5)->widget));

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&field);
    ASSERT_NE(face, nullptr);
    QAccessibleEditableTextInterface* editable = face->editableTextInterface();
    ASSERT_NE(editable, nullptr);

    // Traced through the rule: CR LF becomes one space, LF LF becomes one space next to the space
    // already there, the lone CR becomes one, and the closing LF CR becomes one. The result is
    // "Buy milk  and bread " with two spaces before "and".
    const std::string broken = "Buy\r\nmilk\n\n and\rbread\n\r";
    const QString text = QString::fromStdString(broken);
    struct Way {
        const char* name;
        std::function<void()> put; // into the emptied field
    };
    const Way ways[] = {
        {"paste",
         [&] {
             QApplication::clipboard()->setText(text);
             field.paste();
         }},
        {"drop",
         [&] {
             QMimeData dragged;
             dragged.setText(text);
             // A real drop follows an enter event, so both are sent. sendEvent delivers before it
             // returns, so dragged can live on the stack and the field has its text when the
             // lambda ends.
             QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(&field, &enter);
             QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
             QCoreApplication::sendEvent(&field, &drop);
         }},
        {"input method",
         [&] {
             // A commit string is how an input method hands over finished text; it reaches the
             // field without any key press or paste.
             QInputMethodEvent commit;
             commit.setCommitString(text);
             QCoreApplication::sendEvent(&field, &commit);
         }},
        {"accessible value", [&] { face->setText(QAccessible::Value, text); }},
        {"accessible insert", [&] { editable->insertText(0, text); }},
        {"program", [&] { SetControlText(*gui, 2, 5, broken); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Pasting, dropping and inserting add to what is there, so without this each way would be
        // judged together with the text of the one before.
        field.clear();
        way.put();
        EXPECT_EQ(ControlText(*gui, 2, 5), "Buy milk  and bread ");
    }

    field.setText(QStringLiteral("Buymilk"));
    // The caret stands between "Buy" and "milk". The two pasted characters become one space, so it
    // must end at 4 and not at the 5 that the raw text would give.
    field.setCursorPosition(3);
    QApplication::clipboard()->setText(QStringLiteral("\r\n"));
    field.paste();
    EXPECT_EQ(ControlText(*gui, 2, 5), "Buy milk");
    EXPECT_EQ(field.cursorPosition(), 4);
}

// Texts from a document, a file name or a person are never read as markup.
TEST_F(ControlsTest, MarkupInTextsIsShownAsTyped)
{
    // Besides the tags, & can mark a shortcut letter and [*] is the place where Qt shows a
    // window's modified mark, so each part of this text could be swallowed on its way to the
    // screen.
    const std::string markup = "Delete <b>Buy milk</b> & [*] <i>eggs</i>?";
    // A precondition of the test: if Qt did not take this text for markup, the labels would show
    // it as typed whatever their format.
    ASSERT_TRUE(Qt::mightBeRichText(QString::fromStdString(markup)));
    OpenPlainWindow(2);
    SetWindowTitle(*gui, 2, "Velorin Ruru - " + markup);
    CreateLabel(*gui, 2, 3, {0, 0, 300, 20}, markup, TextAlign::Left);
    CreateLabel(*gui, 2, 4, {0, 20, 300, 20}, "", TextAlign::Left);
    // This label was created empty and gets its text afterwards, so changing a text is checked as
    // well as creating a control with one.
    SetControlText(*gui, 2, 4, markup);
    CreateHyperlink(*gui, 2, 5, {0, 40, 300, 20}, markup, Colour{0, 0, 255});
    for (const int control : {3, 4, 5}) {
        SCOPED_TRACE(control);
        const auto& label = static_cast<const QLabel&>(Live(FindControl(*gui, 2, control)->widget));
        EXPECT_EQ(label.textFormat(), Qt::PlainText);
        EXPECT_EQ(label.text().toStdString(), markup);
    }
    // The QWindow carries the title after Qt has dealt with [*], so a swallowed mark would show
    // here. The handle exists only once the window has a native one, hence the ASSERT.
    const QWindow* shown = FindWindow(*gui, 2)->widget->windowHandle();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title().toStdString(), "Velorin Ruru - " + markup);
    EXPECT_EQ(WindowTitle(*gui, 2), "Velorin Ruru - " + markup);
}

// Every caption of a window at one size, the largest that shows each whole: a check box's
// beside its box, a button's inside its frame, a label's up to where a control over its right
// part begins, tab titles along the panel. Fields keep the desktop's font; a longer caption set
// later fits the whole window again; a window whose captions fit keeps the desktop's size.
TEST_F(ControlsTest, CaptionsOfAWindowShareTheSizeThatFitsThemAll)
{
    OpenPlainWindow(1, {400, 200});
    ASSERT_TRUE(CreateCheckBox(*gui, 1, 10, {10, 10, 190, 20}, "Associate .vlr with Velorin Ruru"));
    ASSERT_TRUE(CreateCheckBox(*gui, 1, 11, {10, 40, 190, 20}, "Completed"));
    ASSERT_TRUE(CreateButton(*gui, 1, 12, {210, 10, 50, 20}, "Browse..."));
    ASSERT_TRUE(CreateLabel(*gui, 1, 13, {110, 70, 50, 15}, "E-mail : ", TextAlign::Left));
    // The link starts at x = 150, while the label before it runs from 110 to 160. The label's
    // caption therefore has 40 units to fit in, not its full width of 50.
    ASSERT_TRUE(CreateHyperlink(*gui, 1, 14, {150, 70, 100, 15}, "ruru@example.org", Colour{255, 0, 0}));
    ASSERT_TRUE(CreateTabPanel(*gui, 1, 15, {0, 90, 170, 100}, {"General", "Internal Viewers"}));
    ASSERT_TRUE(CreateTextField(*gui, 1, 16, {210, 40, 100, 20}, "text", false));
    FitCaptions(*gui, 1);

    const auto& box = static_cast<const QCheckBox&>(Live(FindControl(*gui, 1, 10)->widget));
    const auto& button = Live(FindControl(*gui, 1, 12)->widget);
    const auto& label = Live(FindControl(*gui, 1, 13)->widget);
    const auto& tabs = static_cast<const QTabWidget&>(Live(FindControl(*gui, 1, 15)->widget));
    // Kept as a lambda because the same rules must hold twice: after the first fit and again after
    // a caption has grown.
    const auto fits = [&] {
        // The frame takes its width from both sides of the button, so twice this much is missing
        // from the room for the caption.
        const int frame = button.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
        EXPECT_LE(box.sizeHint().width(), box.width()) << "the caption is cut off";
        EXPECT_LE(
            QFontMetricsF(button.font()).horizontalAdvance(QString::fromStdString(ControlText(*gui, 1, 12))),
            button.width() - 2 * frame);
        // Measured without the caption's closing space, which shows nothing and so need not fit
        // before the link.
        EXPECT_LE(QFontMetricsF(label.font()).horizontalAdvance(QStringLiteral("E-mail :")), 150 - 110);
        EXPECT_LE(tabs.tabBar()->sizeHint().width(), tabs.width());
        for (const int control : {11, 12, 13, 14})
            EXPECT_EQ(Live(FindControl(*gui, 1, control)->widget).font(), box.font()) << control;
        EXPECT_EQ(tabs.tabBar()->font(), box.font());
    };
    fits();
    const qreal fitted = box.font().pointSizeF();
    // At least one caption is too wide at the desktop's size, so the shared size must have gone
    // down.
    EXPECT_LT(fitted, QApplication::font().pointSizeF());
    EXPECT_EQ(Live(FindControl(*gui, 1, 16)->widget).font(), QApplication::font());

    // No second FitCaptions call follows: setting the text must itself fit the window again, and
    // the one longer caption makes the others smaller too.
    SetControlText(*gui, 1, 12, "Browse all");
    fits();
    EXPECT_LT(box.font().pointSizeF(), fitted);

    OpenPlainWindow(2, {400, 100});
    ASSERT_TRUE(CreateButton(*gui, 2, 1, {10, 10, 90, 20}, "Run"));
    FitCaptions(*gui, 2);
    EXPECT_EQ(Live(FindControl(*gui, 2, 1)->widget).font(), QApplication::font());
}

// Return and Enter press the default button, or the focused one, never a disabled one; Escape
// presses the cancel button, or asks to close when there is none. A window without dialog keys
// leaves them to its controls.
TEST_F(ControlsTest, DialogKeysPressTheirButtons)
{
    for (const int window : {1, 2, 3}) {
        OpenPlainWindow(window, {400, 100});
        ASSERT_TRUE(CreateTextField(*gui, window, 1, {10, 10, 100, 20}, "", false));
        ASSERT_TRUE(CreateButton(*gui, window, 2, {10, 40, 90, 20}, "Ok"));
        ASSERT_TRUE(CreateButton(*gui, window, 3, {110, 40, 90, 20}, "Cancel"));
        FocusControl(*gui, window, 1);
    }
    // The first number is the default button and the second the cancel button. Window 2 gets
    // dialog keys with neither, and window 3 gets none at all.
    SetDialogKeys(*gui, 1, {2, 3});
    SetDialogKeys(*gui, 2, {});
    using Key = Step::Key;
    GuiScript script(*gui);
    // In order: Return in the text field presses button 2, Escape presses 3, and Return with the
    // focus on 3 presses 3. Return in the field with button 2 disabled presses nothing, and Escape
    // presses 3 again. That makes one event from button 2 and three from button 3 before the
    // close.
    script.Add({PressKey(1, Key::Return), PressKey(1, Key::Escape), Check([&] { FocusControl(*gui, 1, 3); }),
                PressKey(1, Key::Return), Check([&] {
                    SetControlEnabled(*gui, 1, 2, false);
                    FocusControl(*gui, 1, 1);
                }),
                PressKey(1, Key::Return), PressKey(1, Key::Escape), PressCloseBox(1)});
    EXPECT_EQ(
        EventsUntilClose(1),
        (std::vector<Event>{ControlEvent(1, 2, kControlActivated), ControlEvent(1, 3, kControlActivated),
                            ControlEvent(1, 3, kControlActivated), ControlEvent(1, 3, kControlActivated),
                            CloseEvent(1)}));
    // With no default button Return does nothing, and with no cancel button Escape asks to close.
    // The wait therefore ends without a press of the close box.
    script.Add({PressKey(2, Key::Return), PressKey(2, Key::Escape)});
    EXPECT_EQ(EventsUntilClose(2), std::vector<Event>{CloseEvent(2)});
    // Escape is no request to close in this window, so the close box has to end the wait.
    script.Add({PressKey(3, Key::Return), PressKey(3, Key::Escape), PressCloseBox(3)});
    EXPECT_EQ(EventsUntilClose(3), std::vector<Event>{CloseEvent(3)});
}

TEST_F(ControlsTest, ChooseOnlyBoxesStartAndStayUnselected)
{
    OpenPlainWindow(2);
    CreateComboBox(*gui, 2, 12, {0, 0, 100, 100});
    CreateListBox(*gui, 2, 11, {0, 40, 100, 100});
    for (const char* entry : {"a", "b", "c"}) {
        AddEntry(*gui, 2, 12, entry);
        AddEntry(*gui, 2, 11, entry);
    }
    for (int box : {12, 11}) {
        SCOPED_TRACE(box);
        // Qt's QComboBox makes the first entry added to an empty box the current one, so having
        // none selected does not come by itself.
        EXPECT_EQ(SelectedEntry(*gui, 2, box), -1);
        EXPECT_EQ(SelectedEntryText(*gui, 2, box), "");
        // Entry 1 is "b". The first removal takes "a", so "b" moves to 0 and stays selected. The
        // second takes "b" itself, and "c", the only entry left, must not be selected in its
        // place.
        SelectEntry(*gui, 2, box, 1);
        RemoveEntry(*gui, 2, box, 0);
        EXPECT_EQ(SelectedEntryText(*gui, 2, box), "b") << "an earlier entry removed: the selection follows";
        RemoveEntry(*gui, 2, box, 0);
        EXPECT_EQ(SelectedEntry(*gui, 2, box), -1) << "the selected entry removed: none selected";
        EXPECT_EQ(EntryCount(*gui, 2, box), 1);
        // 5 lies past the only entry left; such a number selects nothing.
        SelectEntry(*gui, 2, box, 5);
        EXPECT_EQ(SelectedEntry(*gui, 2, box), -1);
        ClearEntries(*gui, 2, box);
        EXPECT_EQ(EntryCount(*gui, 2, box), 0);
    }
}

TEST_F(ControlsTest, HarnessRefusesWhatAPersonCannotDo)
{
    OpenPlainWindow(2);
    CreateButton(*gui, 2, 1, {0, 0, 80, 20}, "Run");
    SetControlEnabled(*gui, 2, 1, false);
    CreateTextField(*gui, 2, 2, {0, 30, 80, 20}, "fixed", true);

    // The refusals are wanted here, so they are collected as texts and do not fail this test.
    const std::vector<std::string> failures = CaptureFailures([&] {
        GuiScript script(*gui);
        // A refused step is reported and the script goes on, so the close box is still pressed and
        // the close event is the only one to arrive. The failures come in the order of the steps.
        script.Add({ClickButton(2, 1), TypeText(2, 2, "changed"), ClickButton(2, 99), PressCloseBox(2)});
        EXPECT_EQ(EventsUntilClose(2), std::vector<Event>{CloseEvent(2)});
    });
    // An ASSERT, because the lines below index the list and must not run when an entry is missing.
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_NE(failures[0].find("disabled"), std::string::npos) << failures[0];
    EXPECT_NE(failures[1].find("read-only"), std::string::npos) << failures[1];
    EXPECT_NE(failures[2].find("no such control"), std::string::npos) << failures[2];
    EXPECT_EQ(ControlText(*gui, 2, 2), "fixed");
}

TEST_F(ControlsTest, ScrollBarReportsEveryUserActionAfterTheThumbMoved)
{
    OpenPlainWindow(8, {400, 100});
    // Range 0..14 with page 1: the positions 0 to 14 (a 1499-frame movie at 100 per step).
    ASSERT_TRUE(CreateScrollBar(*gui, 8, 5, {110, 3, 290, 20}, 0, 14, 1));
    // A position past the end is cut to the last one, so 99 reads back as 14.
    SetScrollBarPosition(*gui, 8, 5, 99);
    EXPECT_EQ(ScrollBarPosition(*gui, 8, 5), 14);
    SetScrollBarPosition(*gui, 8, 5, 6);

    auto* bar = static_cast<QScrollBar*>(FindControl(*gui, 8, 5)->widget.data());
    GuiScript script(*gui);
    // triggerAction makes the same step as an arrow key or a click on the bar's arrow: 6 becomes
    // 7. The two positions set by the program raised no events, so the list below has just this
    // one.
    script.Add({Check([&] { bar->triggerAction(QAbstractSlider::SliderSingleStepAdd); }),
                Check([&] { EXPECT_EQ(ScrollBarPosition(*gui, 8, 5), 7); }), PressCloseBox(8)});
    EXPECT_EQ(EventsUntilClose(8),
              (std::vector<Event>{ControlEvent(8, 5, kControlActivated), CloseEvent(8)}));
}

TEST_F(ControlsTest, DraggedThumbReportsTheMoveAndTheRelease)
{
    OpenPlainWindow(8, {400, 100});
    ASSERT_TRUE(CreateScrollBar(*gui, 8, 5, {110, 3, 290, 20}, 0, 14, 1));
    GuiScript script(*gui);
    script.Add({DragScrollBar(8, 5, 9), Check([&] { EXPECT_EQ(ScrollBarPosition(*gui, 8, 5), 9); }),
                PressCloseBox(8)});
    // The drag gives two equal events, one when the thumb moves and one when it is let go, so a
    // program must accept a report without a new position.
    EXPECT_EQ(EventsUntilClose(8),
              (std::vector<Event>{ControlEvent(8, 5, kControlActivated),
                                  ControlEvent(8, 5, kControlActivated), CloseEvent(8)}));

    const std::vector<std::string> failures = CaptureFailures([&] {
        GuiScript beyond(*gui);
        // 15 is one past the end of the range. The harness must refuse the whole drag and not stop
        // at 14, so the position stays at the 9 of the first drag.
        beyond.Add({DragScrollBar(8, 5, 15), PressCloseBox(8)});
        EventsUntilClose(8);
    });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("the bar reaches 0 to 14"), std::string::npos) << failures[0];
    EXPECT_EQ(ScrollBarPosition(*gui, 8, 5), 9);
}

TEST_F(ControlsTest, TabPagesAndScrollAreasHoldTheirOwnControls)
{
    OpenPlainWindow(5, {400, 300});
    ASSERT_TRUE(CreateTabPanel(*gui, 5, 13, {0, 5, 400, 255}, {"General", "Internal Viewers"}));
    // Controls created between OpenContainer and CloseContainer become children of page 1. The
    // button made afterwards belongs to the window's client area again.
    OpenContainer(*gui, 5, 13, 1);
    CreateCheckBox(*gui, 5, 18, {10, 10, 390, 20}, "Use internal viewer");
    CloseContainer(*gui, 5);
    CreateButton(*gui, 5, 11, {200, 270, 90, 20}, "Ok");

    const ControlRecord* tabs = FindControl(*gui, 5, 13);
    EXPECT_EQ(Live(FindControl(*gui, 5, 18)->widget).parentWidget(), tabs->pages[1].data());
    EXPECT_EQ(Live(FindControl(*gui, 5, 11)->widget).parentWidget(), ClientWidget(*gui, 5));
    // Filling page 1 does not turn to it: the first page stays in front.
    EXPECT_EQ(CurrentTabPage(*gui, 5, 13), 0);
    EXPECT_EQ(ControlRect(*gui, 5, 18).y, 10) << "page coordinates";

    OpenWindow(*gui, 7, "Viewer", {200, 150}, WindowFrame{true, true}, Placement::CentreOnScreen);
    ASSERT_TRUE(CreateScrollArea(*gui, 7, 100, {0, 0, 200, 150}, {3000, 2000}, 5));
    // No page is named here, and the controls go into the area's page 0, the inner surface that
    // scrolls.
    OpenContainer(*gui, 7, 100);
    CreatePicture(*gui, 7, 101, {0, 0, 3000, 2000}, false);
    CloseContainer(*gui, 7);
    const ControlRecord* area = FindControl(*gui, 7, 100);
    EXPECT_EQ(Live(FindControl(*gui, 7, 101)->widget).parentWidget(), area->pages[0].data());
    EXPECT_EQ(Live(area->pages[0]).size(), QSize(3000, 2000));
    // The inner size may be smaller than the area: the page becomes 30 by 40 and is not stretched
    // to the 200 by 150 around it.
    SetScrollAreaInnerSize(*gui, 7, 100, {30, 40});
    EXPECT_EQ(Live(area->pages[0]).size(), QSize(30, 40));
}

TEST_F(ControlsTest, PictureShowsTheSharedPixelsAndReleasesThem)
{
    OpenPlainWindow(1);
    ASSERT_TRUE(CreatePicture(*gui, 1, 19, {5, 5, 90, 150}, true));
    auto image = std::make_shared<Image>();
    image->width = 2;
    image->height = 2;
    // The pixels go row by row with alpha in the top byte, so the first is column 0 of row 0 and
    // the fourth is column 1 of row 1. The two checks on the grabbed image read just these.
    image->pixels = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    SetPicture(*gui, 1, 19, image);
    EXPECT_GT(image.use_count(), 1) << "the control keeps the pixels alive while it shows them";

    QWidget* widget = FindControl(*gui, 1, 19)->widget.data();
    const QImage shown = widget->grab().toImage();
    // contentsRect leaves out the widget's frame, so this is the point where the picture's first
    // pixel is drawn.
    const QPoint origin = widget->contentsRect().topLeft();
    EXPECT_EQ(shown.pixel(origin), 0xFFFF0000u);
    EXPECT_EQ(shown.pixel(origin + QPoint(1, 1)), 0xFFFFFFFFu);

    // A null picture must make the control let go of its share. The count then falls to 1, the
    // reference held by this test.
    SetPicture(*gui, 1, 19, nullptr);
    EXPECT_EQ(image.use_count(), 1);
}

} // namespace
} // namespace ruru::platform::testing
