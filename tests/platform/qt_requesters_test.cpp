// The production requesters, answered by posting key presses and closes into their own
// modal loops: what Enter, Esc and the close box return to the program.
#include "gui_test_fixture.h"
#include "platform/requesters.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

    // Runs `act` on the next modal window of type T, once it is the one shown: a requester
    // that asks again shows its box first and then itself once more.
    template <typename T> static void WhenShownAs(std::function<void(T&)> act)
    {
        WaitForModal<T>(std::move(act), QDeadlineTimer(10000));
    }

    static void PressKey(QWidget& target, Qt::Key key)
    {
        QWidget* receiver = target.focusWidget() != nullptr ? target.focusWidget() : &target;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(receiver, &press);
    }

    std::unique_ptr<Requesters> requesters = CreateQtRequesters(*gui);

private:
    template <typename T> static void WaitForModal(std::function<void(T&)> act, QDeadlineTimer deadline)
    {
        QTimer::singleShot(1, [act = std::move(act), deadline]() mutable {
            if (auto* shown = qobject_cast<T*>(QApplication::activeModalWidget()))
                act(*shown);
            else if (deadline.hasExpired())
                ADD_FAILURE() << "the expected requester was not shown";
            else
                WaitForModal<T>(std::move(act), deadline);
        });
    }
};

// A folder with a "projects" folder in it, as the program's own; removed at the end.
struct ProgramFolder {
    ProgramFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ruru_requester_XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path = std::filesystem::canonical(pattern).string() + "/";
        std::filesystem::create_directory(path + "projects");
    }
    ~ProgramFolder() { std::filesystem::remove_all(path); }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;
    std::string path;
};

// A box the file requester shows when it refuses a name: fails the test and cancels both, so
// a refusal ends the run instead of waiting for a person.
void FailOnRefusal()
{
    QTimer::singleShot(1, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        ADD_FAILURE() << "the name was refused: " << box->text().toStdString();
        auto* requester = qobject_cast<QDialog*>(box->parentWidget());
        box->reject();
        if (requester != nullptr)
            QTimer::singleShot(1, requester, &QDialog::reject);
    });
}

// The name typed into a file requester, confirmed with Enter.
void TypeFileName(QFileDialog& dialog, const QString& name)
{
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(field, nullptr);
    field->setText(name);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &press);
}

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

// Each run of CR and LF becomes one space, whether it is pasted, set through the field's
// interface (as a screen reader does) or comes with the default text.
TEST_F(QtRequestersTest, TextRequesterAnswersOnOneLine)
{
    const QString broken = QStringLiteral("Garden\r\n\nshed\rtools\n");
    struct Way {
        const char* name;
        std::function<void(QLineEdit&)> put;
        std::string defaultText;
    };
    const Way ways[] = {
        {"paste",
         [&](QLineEdit& field) {
             QApplication::clipboard()->setText(broken);
             field.clear();
             field.paste();
         },
         ""},
        {"setText", [&](QLineEdit& field) { field.setText(broken); }, "x"},
        {"default text", [](QLineEdit&) {}, "Garden\r\n\nshed\rtools\n"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        WhenShown([&](QWidget& dialog) {
            way.put(*dialog.findChild<QLineEdit*>());
            PressKey(dialog, Qt::Key_Return);
        });
        EXPECT_EQ(requesters->TextRequester("Rename Category", "New name?", way.defaultText),
                  "Garden shed tools ");
    }
}

// Open takes a typed name that does not exist yet, as long as its folder does; the start
// folder, the one filter and the title are the caller's.
TEST_F(QtRequestersTest, OpenRequesterTakesANewNameInAnExistingFolder)
{
    const ProgramFolder program;
    std::ofstream(program.path + "projects/old.vlr") << "ruru v0.1\r\n";
    const std::string start = program.path + "projects/";
    struct Case {
        std::string typed;
        std::string chosen;
    };
    const Case cases[] = {
        {"new1.vlr", start + "new1.vlr"},
        {"old.vlr", start + "old.vlr"},
        {program.path + "new2.vlr", program.path + "new2.vlr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        WhenShownAs<QFileDialog>([&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Open File"));
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_EQ(dialog.directory().absolutePath().toStdString() + "/", start);
            EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("Ruru Files (*.vlr)")});
            FailOnRefusal();
            TypeFileName(dialog, QString::fromStdString(c.typed));
        });
        EXPECT_EQ(requesters->OpenFileRequester("Open File", start, "Ruru Files (*.vlr)|*.vlr"), c.chosen);
    }
    EXPECT_FALSE(std::filesystem::exists(start + "new1.vlr")) << "creating the file is the caller's";

    // A name in a folder that does not exist: a box says so and the requester asks again.
    WhenShownAs<QFileDialog>([&](QFileDialog& dialog) {
        WhenShownAs<QMessageBox>([](QMessageBox& box) {
            WhenShownAs<QFileDialog>([](QFileDialog& again) { PressKey(again, Qt::Key_Escape); });
            PressKey(box, Qt::Key_Return);
        });
        TypeFileName(dialog, QStringLiteral("nowhere/new.vlr"));
    });
    EXPECT_EQ(requesters->OpenFileRequester("Open File", start, "Ruru Files (*.vlr)|*.vlr"), "");
}

// A person's text is shown as typed: no markup, and a "[*]" stays in the title.
TEST_F(QtRequestersTest, MessageBoxShowsMarkupAsTyped)
{
    const QString text = QStringLiteral("Delete <b>Buy milk</b> & <i>eggs</i>?");
    ASSERT_TRUE(Qt::mightBeRichText(text)) << "Qt would take it for markup if left to guess";
    WhenShownAs<QMessageBox>([&](QMessageBox& box) {
        const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->text(), text);
        ASSERT_NE(box.windowHandle(), nullptr);
        EXPECT_EQ(box.windowHandle()->title(), QStringLiteral("Delete [*] <b>"));
        PressKey(box, Qt::Key_Escape);
    });
    requesters->MessageBox("Delete [*] <b>", text.toStdString(), MessageButtons::YesNo);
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

// Enter presses the default button, which holds the focus; the question whose Yes cannot be
// taken back defaults to No.
TEST_F(QtRequestersTest, EnterPressesTheDefaultButton)
{
    struct Case {
        MessageButtons buttons;
        QMessageBox::StandardButton focused;
        MessageAnswer enter;
    };
    const Case cases[] = {
        {MessageButtons::Ok, QMessageBox::Ok, MessageAnswer::Ok},
        {MessageButtons::YesNo, QMessageBox::Yes, MessageAnswer::Yes},
        {MessageButtons::YesNoCancel, QMessageBox::Yes, MessageAnswer::Yes},
        {MessageButtons::YesNoDefaultNo, QMessageBox::No, MessageAnswer::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons));
        WhenShownAs<QMessageBox>([&](QMessageBox& box) {
            QAbstractButton* button = box.button(c.focused);
            EXPECT_EQ(box.defaultButton(), button);
            EXPECT_EQ(box.focusWidget(), static_cast<QWidget*>(button));
            PressKey(box, Qt::Key_Return);
        });
        EXPECT_EQ(requesters->MessageBox("Delete External File", "Also delete the external file\n\ra.txt",
                                         c.buttons),
                  c.enter);
        EXPECT_EQ(DefaultAnswer(c.buttons), c.enter);
    }
    WhenShownAs<QMessageBox>([](QMessageBox& box) { PressKey(box, Qt::Key_Escape); });
    EXPECT_EQ(requesters->MessageBox("Delete External File", "a.txt", MessageButtons::YesNoDefaultNo),
              MessageAnswer::No);
}

} // namespace
} // namespace ruru::platform::testing
