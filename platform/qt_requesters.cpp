// The standard requesters over Qt's own dialogs. These are the system's modal boxes (the
// program's dialogs run the program's loop instead): each blocks in its own loop and answers
// in the program's terms.
#include "platform/file_filter.h"
#include "platform/gui_state.h"
#include "platform/gui_widgets.h"
#include "platform/qt_text.h"
#include "platform/requesters.h"
#include "storage/file_names.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace ruru::platform {

namespace {

// A dialog that shows itself hands its field the focus as if by Tab, which selects the whole
// text; the first focus here leaves the caret after the text instead, nothing selected, so a
// name can be added to rather than typed anew.
class CaretAtEndField final : public OneLineField {
public:
    using OneLineField::OneLineField;

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        if (placed)
            return;
        placed = true;
        end(false);
    }

private:
    bool placed = false;
};

// The program writes line breaks as LF CR; Qt would show the CR as a glyph or a blank.
QString MessageText(std::string_view text)
{
    QString shown = ToQString(text);
    shown.remove(QLatin1Char('\r'));
    return shown;
}

QMessageBox::StandardButton StandardButton(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok:
        return QMessageBox::Ok;
    case MessageAnswer::Yes:
        return QMessageBox::Yes;
    case MessageAnswer::No:
        return QMessageBox::No;
    case MessageAnswer::Cancel:
        break;
    }
    return QMessageBox::Cancel;
}

class QtRequesters final : public Requesters {
public:
    explicit QtRequesters(Gui& owner) : gui(owner) {}

    MessageAnswer MessageBox(std::string_view title, std::string_view text, MessageButtons buttons) override
    {
        QMessageBox box(QMessageBox::NoIcon, ToWindowTitle(title), MessageText(text), QMessageBox::NoButton,
                        Front());
        box.setTextFormat(Qt::PlainText); // a task text such as "<b>x</b>" is shown as typed
        if (buttons == MessageButtons::Ok) {
            box.addButton(QMessageBox::Ok);
        } else {
            box.addButton(QMessageBox::Yes);
            box.addButton(QMessageBox::No);
            if (buttons == MessageButtons::YesNoCancel)
                box.addButton(QMessageBox::Cancel);
        }
        box.setDefaultButton(StandardButton(DefaultAnswer(buttons)));
        box.setEscapeButton(box.button(StandardButton(ClosingAnswer(buttons))));
        box.exec();
        QAbstractButton* clicked = box.clickedButton();
        if (clicked == nullptr)
            return ClosingAnswer(buttons);
        switch (box.standardButton(clicked)) {
        case QMessageBox::Ok:
            return MessageAnswer::Ok;
        case QMessageBox::Yes:
            return MessageAnswer::Yes;
        case QMessageBox::No:
            return MessageAnswer::No;
        default:
            return MessageAnswer::Cancel;
        }
    }

    std::string OpenFileRequester(std::string_view title, std::string_view startFolder,
                                  std::string_view filter) override
    {
        return FileRequester(title, startFolder, filter, false);
    }

    std::string SaveFileRequester(std::string_view title, std::string_view startFolder,
                                  std::string_view filter) override
    {
        return FileRequester(title, startFolder, filter, true);
    }

    std::string FolderRequester(std::string_view prompt, std::string_view startFolder) override
    {
        const QString chosen =
            QFileDialog::getExistingDirectory(Front(), ToWindowTitle(prompt), ToQString(startFolder));
        if (chosen.isEmpty())
            return {};
        return WithTrailingSlash(ToBytes(QDir::fromNativeSeparators(chosen)));
    }

    std::string TextRequester(std::string_view title, std::string_view prompt,
                              std::string_view defaultText) override
    {
        QDialog dialog(Front());
        dialog.setWindowTitle(ToWindowTitle(title));
        auto* layout = new QVBoxLayout(&dialog);
        auto* label = new QLabel(&dialog);
        label->setTextFormat(Qt::PlainText);
        label->setText(ToQString(prompt));
        layout->addWidget(label);
        auto* field = new CaretAtEndField(ToQString(defaultText), &dialog);
        field->setMinimumWidth(300);
        layout->addWidget(field);
        auto* row = new QHBoxLayout;
        row->addStretch();
        auto* ok = new QPushButton(QStringLiteral("Ok"), &dialog);
        ok->setDefault(true); // Enter confirms; Esc and the close box reject
        row->addWidget(ok);
        layout->addLayout(row);
        QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
        field->setFocus();
        if (dialog.exec() != QDialog::Accepted)
            return {};
        // Unchanged text gives back the default's own bytes.
        return field->text() == ToQString(defaultText) ? std::string(defaultText) : ToBytes(field->text());
    }

private:
    QWidget* Front() const
    {
        if (QWidget* active = QApplication::activeWindow(); active != nullptr)
            return active;
        const WindowRecord* main = FindWindow(gui, 0);
        return main == nullptr ? nullptr : main->widget.get();
    }

    std::string FileRequester(std::string_view title, std::string_view startFolder, std::string_view filter,
                              bool save)
    {
        QFileDialog dialog(Front(), ToWindowTitle(title), ToQString(startFolder),
                           ToQString(ConvertFileFilter(filter)));
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // A typed name need not exist, also for opening: Open then makes it an empty list.
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        // The desktop's own open dialogs (GTK, the portal) refuse a name that does not exist.
        dialog.setOption(QFileDialog::DontUseNativeDialog, !save);
        for (;;) {
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return {};
            const QString chosen = dialog.selectedFiles().constFirst();
            // The folder of a typed name must exist; ask again rather than return a dead path.
            if (QFileInfo(chosen).absoluteDir().exists())
                return ToBytes(QDir::fromNativeSeparators(chosen));
            QMessageBox::warning(&dialog, ToWindowTitle(title),
                                 QStringLiteral("The folder of this file does not exist."));
        }
    }

    Gui& gui;
};

} // namespace

std::unique_ptr<Requesters> CreateQtRequesters(Gui& gui)
{
    return std::make_unique<QtRequesters>(gui);
}

} // namespace ruru::platform
