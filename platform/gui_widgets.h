// Qt widget subclasses that turn what a person does into the program's events. They know
// their Gui and their numbers, push to the one queue and otherwise behave as stock widgets.
#pragma once

#include "platform/gui.h"

#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QObject>
#include <QTableView>
#include <QWidget>
#include <string>
#include <vector>

namespace ruru::platform {

struct Gui;
class ClientArea;

// Presses the button that Return, Enter or Escape stands for in a window with dialog keys
// (SetDialogKeys); false when the key means nothing there.
bool AnswerDialogKey(Gui& gui, int window, const QKeyEvent& event);

// A top-level window: the menu bar on top, the client area below it.
class ProgramWindow : public QWidget {
public:
    ProgramWindow(Gui& gui, int number);
    void SetMenuBarWidget(QWidget* bar);
    int MenuBarHeight() const;
    ClientArea* Client() const { return clientArea; }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();
    Gui& gui;
    int number;
    QWidget* menuBar = nullptr;       // child; owned by this window
    ClientArea* clientArea = nullptr; // child; owned by this window
};

// Holds the controls at absolute client coordinates; the toolbar covers its top strip and
// the status bar its bottom strip, as on the system the program was written for.
class ClientArea : public QWidget {
public:
    explicit ClientArea(ProgramWindow& window);
    void SetToolBar(QWidget* bar);
    void SetStatusBar(QWidget* bar);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();
    QWidget* toolBar = nullptr;
    QWidget* statusBar = nullptr;
};

class ListViewWidget : public QTableView {
public:
    ListViewWidget(Gui& gui, int window, int control, QWidget* parent);

protected:
    // Drags and drops: files from other programs, and this list's own rows (gui_list_drops.cpp).
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    Gui& gui;
    int window;
    int control;
};

// What a drag of rows of this list view carries: the rows, and marks that tell this view in
// this process apart from any other that takes the drop. The view's own drag and the test
// harness build it here.
QMimeData* RowDragData(const QWidget& view, const std::vector<int>& rows);

class ComboBoxWidget : public QComboBox {
public:
    ComboBoxWidget(Gui& gui, int window, int control, QWidget* parent);
    void showPopup() override;
    void hidePopup() override;

private:
    Gui& gui;
    int window;
    int control;
    bool open = false;
};

// Every one-line field of the program. The to-do file keeps each text on one line, so each run
// of CR and LF becomes one space however it comes in: typed, pasted, dropped, set by the
// program or through the accessibility interface (all of them pass Qt's validator).
class OneLineField : public QLineEdit {
public:
    OneLineField(const QString& text, QWidget* parent);
};

// The find field: a one-line field that Esc empties, with the desktop's clear button. Given
// the focus by a command or key, it selects its text, so typing replaces it.
class SearchField : public OneLineField {
public:
    explicit SearchField(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

// The font, from `font` down to a legible least, in which the widest line of `text` fits `width`.
QFont FontFittingWidth(QFont font, const QString& text, qreal width);

class HyperlinkLabel : public QLabel {
public:
    HyperlinkLabel(Gui& gui, int window, int control, QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Gui& gui;
    int window;
    int control;
    bool pressed = false;
};

// Draws the shared pixels in place; holding the SharedImage keeps them alive while shown.
class PictureWidget : public QFrame {
public:
    explicit PictureWidget(QWidget* parent);
    void SetImage(SharedImage shown);
    const SharedImage& Shown() const { return image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SharedImage image;
};

// Application-wide filter: mouse moves over a program window become one "other" event.
class EventTap : public QObject {
public:
    explicit EventTap(Gui& gui);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Gui& gui;
};

} // namespace ruru::platform
