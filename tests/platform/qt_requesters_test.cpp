// The production requesters, answered by posting key presses and closes into their own
// modal loops: what Enter, Esc and the close box return to the program.
#include "gui_test_fixture.h"
#include "platform/requesters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace ruru::platform::testing {
namespace {

class QtRequestersTest : public GuiTest {
protected:
    // Runs `act` on the modal requester once it is shown.
    static void WhenShown(std::function<void(QWidget&)> act)
    {
        QTimer::singleShot(0, [act = std::move(act)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) {
                ADD_FAILURE() << "no requester is shown";
                return;
            }
            act(*modal);
        });
    }

    static void PressKey(QWidget& target, Qt::Key key)
    {
        QWidget* receiver = target.focusWidget() != nullptr ? target.focusWidget() : &target;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(receiver, &press);
    }

    std::unique_ptr<Requesters> requesters = CreateQtRequesters(*gui);
};

TEST_F(QtRequestersTest, TextRequesterEnterConfirmsEscAndCloseCancel)
{
    WhenShown([](QWidget& dialog) { PressKey(dialog, Qt::Key_Return); });
    EXPECT_EQ(requesters->TextRequester("Rename", "New name?", "\xE9t\xE9"), "\xE9t\xE9")
        << "an untouched default comes back byte for byte";

    WhenShown([](QWidget& dialog) {
        dialog.findChild<QLineEdit*>()->setText(QStringLiteral("Garden"));
        PressKey(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(requesters->TextRequester("Add Category", "Name?", ""), "Garden");

    WhenShown([](QWidget& dialog) {
        dialog.findChild<QLineEdit*>()->setText(QStringLiteral("typed"));
        PressKey(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(requesters->TextRequester("Add Category", "Name?", "x"), "");

    WhenShown([](QWidget& dialog) { dialog.close(); });
    EXPECT_EQ(requesters->TextRequester("Add Category", "Name?", "x"), "");
}

// Nothing of the default text is selected and the caret stands after it, so a key typed at
// once adds to the name instead of replacing it.
TEST_F(QtRequestersTest, TextRequesterTypesAfterTheDefaultText)
{
    WhenShown([](QWidget& dialog) {
        auto* field = dialog.findChild<QLineEdit*>();
        EXPECT_FALSE(field->hasSelectedText());
        EXPECT_EQ(field->cursorPosition(), 4);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
        QCoreApplication::sendEvent(dialog.focusWidget(), &press);
        PressKey(dialog, Qt::Key_Return);
    });
    EXPECT_EQ(requesters->TextRequester("Rename Category", "Enter a new name for the category", "Work"),
              "Works");
}

TEST_F(QtRequestersTest, ClosingAMessageBoxAnswersNoOrCancel)
{
    WhenShown([](QWidget& box) { box.close(); });
    EXPECT_EQ(requesters->MessageBox("Save", "Save changes?", MessageButtons::YesNo), MessageAnswer::No);
    WhenShown([](QWidget& box) { PressKey(box, Qt::Key_Escape); });
    EXPECT_EQ(requesters->MessageBox("Save", "Save changes?", MessageButtons::YesNoCancel),
              MessageAnswer::Cancel);
    WhenShown([](QWidget& box) { PressKey(box, Qt::Key_Escape); });
    EXPECT_EQ(requesters->MessageBox("File Error", "Could not open image file", MessageButtons::Ok),
              MessageAnswer::Ok);
}

} // namespace
} // namespace ruru::platform::testing
