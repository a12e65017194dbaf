// Every dialog from the keyboard as on any desktop: Esc closes it as its Close, Cancel or close
// box does, Enter presses its default (or the focused button), an open drop-down keeps its own
// Enter, Tab visits the controls as they are seen, and all captions share one size that fits.
#include "dialogs/about_window.h"
#include "dialogs/category_priority.h"
#include "dialogs/edit_categories.h"
#include "dialogs/import_folder.h"
#include "dialogs/options_dialog.h"
#include "dialogs/project_options.h"
#include "dialogs/task_dialog.h"
#include "platform/gui_state.h"
#include "platform/gui_widgets.h"
#include "tests/dialogs/dialog_steps.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>

namespace ruru::testing {
namespace {

using Key = ps::Step::Key;

// One row of the table below: the suffix of the test's name, the menu item that opens the dialog,
// and the number under which its window is then looked up.
struct DialogCase {
    const char* name;
    int openItem;
    int window;
};

// Add Task and Edit Task share one window number but are separate cases, because they are opened
// by different menu items and Edit Task needs a selected row. A dialog added here runs through the
// three EveryDialog tests without further code.
const DialogCase kDialogs[] = {
    {"AddTask", item::AddTask, task_dialog::kWindow},
    {"EditTask", item::EditTask, task_dialog::kWindow},
    {"EditCategories", item::EditCategories, edit_categories::kWindow},
    {"CategoryPriority", item::CategoryPriority, category_priority::kWindow},
    {"ProjectOptions", item::ProjectOptions, project_options::kWindow},
    {"ImportFolder", item::ImportFolder, import_folder::kWindow},
    {"Options", item::Options, options_dialog::kWindow},
    {"About", item::About, about_window::kWindow},
};

class EveryDialog : public AppTest, public ::testing::WithParamInterface<DialogCase> {
protected:
    // Writes the list that the cases open with and returns its path. The five tasks give Edit Task
    // a row to select, and the Esc test counts them afterwards.
    std::string List()
    {
        return WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, FiveTasks());
    }

    // Opens the dialog of the case; Edit Task needs a row.
    std::vector<ps::Step> Open() const
    {
        std::vector<ps::Step> steps;
        // The row has to be selected before the menu item is picked, since the steps run in the
        // order of the vector.
        if (GetParam().openItem == item::EditTask)
            steps.push_back(ps::SelectRow(kMainWindow, kTaskList, 1));
        steps.push_back(Menu(GetParam().openItem));
        return steps;
    }

    // The control of the window that has the keyboard focus (a tab panel's bar counts as the
    // panel); -1 for anything else.
    int FocusedControl() const
    {
        const platform::WindowRecord* record = platform::FindWindow(*gui, GetParam().window);
        // QWidget::focusWidget gives the child that holds the focus within this window, or would
        // get it once the window is active, so the answer does not depend on the desktop having
        // activated the window.
        const QWidget* focused = record == nullptr ? nullptr : record->widget->focusWidget();
        if (focused == nullptr)
            return -1;
        // Exact matches are tried first, so that a control lying inside a tab panel is reported
        // under its own number and not as the panel.
        for (const auto& [number, control] : record->controls) {
            if (control.widget.data() == focused)
                return number;
        }
        // A QTabWidget hands its focus to its tab bar, which is no recorded control itself. The
        // panel is therefore recognised as an ancestor of the focused widget.
        for (const auto& [number, control] : record->controls) {
            if (control.kind == platform::ControlKind::TabPanel && control.widget->isAncestorOf(focused))
                return number;
        }
        // The Tab test counts these -1 entries and fails on them, so a focus stop outside the
        // recorded controls does not go unnoticed.
        return -1;
    }

    // Where a control is seen, in window coordinates.
    QPoint SeenAt(int control) const
    {
        // A control on a tab page has coordinates relative to that page. Mapping to the window
        // puts controls with different parents on one scale, so that their positions can be
        // compared. The control must exist, as the record is dereferenced unchecked.
        const QWidget* widget = platform::FindControl(*gui, GetParam().window, control)->widget.data();
        return widget->mapTo(widget->window(), QPoint(0, 0));
    }
};

TEST_P(EveryDialog, EscClosesItAsItsCloseBoxDoes)
{
    // The checks capture this local by reference. That holds because Run plays the steps before
    // the test body returns.
    const int window = GetParam().window;
    std::vector<ps::Step> steps = Open();
    steps.push_back(ps::PressKey(window, Key::Escape));
    steps.push_back(ps::Check([&] {
        EXPECT_FALSE(platform::IsWindowOpen(*gui, window));
        // Leaving by Esc must change nothing: the document is unmodified and still has its five
        // tasks, which also lets ExitClean go through.
        EXPECT_FALSE(ctx.doc.modified);
        EXPECT_EQ(ctx.doc.tasks.Count(), 5u);
    }));
    steps.push_back(ExitClean());
    Run({List()}, std::move(steps));
}

// Tab from the first control goes round every control that takes the focus, top to bottom and
// left to right, and through nothing else.
TEST_P(EveryDialog, TabVisitsTheControlsAsSeen)
{
    const int window = GetParam().window;
    std::vector<int> visited;
    std::vector<ps::Step> steps = Open();
    // The focus is noted before each press, so 16 presses give 16 entries and a round of up to 15
    // stops is still seen to return to its start. A dialog with more stops needs a larger number
    // here.
    constexpr int kPresses = 16; // more than any dialog has stops
    for (int press = 0; press < kPresses; ++press) {
        // The check runs later, during Run, and appends to the local vector; the first entry is
        // the control that has the focus when the dialog opens.
        steps.push_back(ps::Check([&] { visited.push_back(FocusedControl()); }));
        steps.push_back(ps::PressKey(window, Key::Tab));
    }
    steps.push_back(ps::Check([&] {
        // Has to stop the check here when empty: the next lines take front() and begin() + 1.
        ASSERT_FALSE(visited.empty());
        // The search starts at the second entry, because the first would find itself. With 4 5 6 4
        // 5 6 the lap ends at index 3 and the round is 4 5 6.
        const auto lap = std::find(visited.begin() + 1, visited.end(), visited.front());
        ASSERT_NE(lap, visited.end()) << "Tab never came back";
        std::vector<int> round(visited.begin(), lap);
        EXPECT_EQ(std::count(round.begin(), round.end(), -1), 0) << "a stop that is no control";
        // The round from the stop seen first.
        std::rotate(round.begin(),
                    std::min_element(round.begin(), round.end(),
                                     [&](int a, int b) {
                                         // Compares y first and x second, which is reading order.
                                         // Controls count as one row when their y is equal; one
                                         // that sits a pixel lower comes later whatever its x.
                                         return std::pair(SeenAt(a).y(), SeenAt(a).x()) <
                                                std::pair(SeenAt(b).y(), SeenAt(b).x());
                                     }),
                    round.end());
        // The rotation has moved the topmost stop to the front without changing who follows whom,
        // so 5 6 3 with 3 seen first becomes 3 5 6. From there on no stop may lie before its
        // predecessor; equal positions pass.
        for (std::size_t i = 1; i < round.size(); ++i) {
            const QPoint before = SeenAt(round[i - 1]);
            const QPoint after = SeenAt(round[i]);
            EXPECT_LE(std::pair(before.y(), before.x()), std::pair(after.y(), after.x()))
                << round[i - 1] << " before " << round[i];
        }
        // The stops the dialog ought to have, taken from the widgets themselves and not from a
        // list in the test, so a new control is covered at once.
        std::vector<int> expected;
        for (const auto& [number, control] : platform::FindWindow(*gui, window)->controls) {
            const QWidget* widget = control.widget.data();
            // isVisibleTo asks whether the control would show if the window did, so controls on a
            // tab page that is not in front drop out. Disabled controls and those without the Tab
            // focus policy are no stops either.
            if (widget->isVisibleTo(widget->window()) && widget->isEnabled() &&
                widget->focusPolicy() & Qt::TabFocus)
                expected.push_back(number);
        }
        // The order was checked above; this compares the sets. Sorting by number matches the order
        // in which the loop over the controls filled the expected list, which has to be ascending.
        std::sort(round.begin(), round.end());
        EXPECT_EQ(round, expected);
    }));
    steps.push_back(ps::PressCloseBox(window));
    steps.push_back(ExitClean());
    Run({List()}, std::move(steps));
}

// What a caption needs and has, in the font it is drawn in.
struct CaptionRoom {
    // Width the text takes, in pixels, with what the style draws around it where the room includes
    // that too.
    qreal needed = 0;
    // Width available to it; 0 marks a control without a caption to measure, and the caller skips
    // it.
    qreal room = 0;
};

// Picks the measure by the kind of control, since each kind draws its caption in a different part
// of the widget. Both numbers of a result must cover the same parts: text against the text area,
// or the whole control against its full width.
CaptionRoom Measure(const platform::WindowRecord& window, const platform::ControlRecord& control)
{
    const QWidget* widget = control.widget.data();
    if (widget == nullptr)
        return {};
    QString text = QString::fromStdString(control.text);
    const QFontMetricsF metrics(widget->font());
    switch (control.kind) {
    case platform::ControlKind::Button: {
        // The style says how much of the button is left inside its frame and margins. Comparing
        // the text with the button's full width would let a caption run into the border.
        QStyleOptionButton option;
        option.initFrom(widget);
        return {metrics.horizontalAdvance(text),
                static_cast<qreal>(
                    widget->style()->subElementRect(QStyle::SE_PushButtonContents, &option, widget).width())};
    }
    case platform::ControlKind::CheckBox:
        // The size hint includes the box and the gap beside the text, so it is compared with the
        // whole width of the control.
        return {static_cast<qreal>(widget->sizeHint().width()), static_cast<qreal>(widget->width())};
    case platform::ControlKind::Label:
    case platform::ControlKind::Hyperlink: {
        // A label's room ends where a control over its right part begins.
        qreal room = widget->contentsRect().width();
        // A label may be wider than the space it can show, because another control lies over its
        // right end. For a label at x 10 with width 120 and a field at x 90 over it, the room
        // shrinks from 120 to 80. Neighbours that begin at or left of the label's x do not count.
        for (const auto& [number, other] : window.controls) {
            const QWidget* neighbour = other.widget.data();
            if (neighbour == nullptr || neighbour == widget)
                continue;
            const QRect theirs = neighbour->geometry();
            if (theirs.intersects(widget->geometry()) && theirs.x() > widget->x())
                room = std::min(room, static_cast<qreal>(theirs.x() - widget->x()));
        }
        // Blanks at the ends of a caption are padding and need no room.
        return {metrics.horizontalAdvance(text.trimmed()), room};
    }
    case platform::ControlKind::TabPanel:
        // The bar's size hint is the width that shows its tabs in full; a narrower panel would
        // have to scroll them or shorten their captions.
        return {static_cast<qreal>(static_cast<const QTabWidget*>(widget)->tabBar()->sizeHint().width()),
                static_cast<qreal>(widget->width())};
    default:
        return {};
    }
}

TEST_P(EveryDialog, CaptionsShareOneSizeAndFitWhole)
{
    std::vector<ps::Step> steps = Open();
    steps.push_back(ps::Check([&] {
        // The reference is taken inside the check, because the window exists only after the
        // opening steps have run.
        const platform::WindowRecord& window = *platform::FindWindow(*gui, GetParam().window);
        std::vector<qreal> sizes;
        for (const auto& [number, control] : window.controls) {
            const CaptionRoom caption = Measure(window, control);
            if (caption.room == 0)
                continue;
            // The captions of a tab panel are drawn by its tab bar, so the bar's font is the one
            // to compare.
            const QWidget* shown = control.kind == platform::ControlKind::TabPanel
                                       ? static_cast<const QTabWidget*>(control.widget.data())->tabBar()
                                       : control.widget.data();
            sizes.push_back(shown->font().pointSizeF());
            EXPECT_LE(caption.needed, caption.room) << "control " << number << " cut off";
            // Labels are checked for height as well: a line of text taller than the label would
            // lose its top or bottom.
            if (control.kind == platform::ControlKind::Label) {
                EXPECT_LE(QFontMetricsF(shown->font()).height(), shown->contentsRect().height()) << number;
            }
        }
        // Stops the check before min_element, max_element and front() are used on an empty list.
        ASSERT_FALSE(sizes.empty());
        // Smallest equal to largest means that the captions share one size.
        EXPECT_EQ(*std::min_element(sizes.begin(), sizes.end()),
                  *std::max_element(sizes.begin(), sizes.end()));
        // The shared size may be smaller than the application's font, to make captions fit, but
        // not larger.
        EXPECT_LE(sizes.front(), QApplication::font().pointSizeF());
    }));
    steps.push_back(ps::PressCloseBox(GetParam().window));
    steps.push_back(ExitClean());
    Run({List()}, std::move(steps));
}

// The case's name becomes the end of the test's name, as in
// Dialogs/EveryDialog.TabVisitsTheControlsAsSeen/AddTask. GoogleTest therefore needs these names
// to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Dialogs, EveryDialog, ::testing::ValuesIn(kDialogs),
                         [](const auto& param) { return std::string(param.param.name); });

std::string Text(const platform::Gui& gui, int window, int control)
{
    return platform::ControlText(gui, window, control);
}

// Enter presses Add; the text field is then emptied and focused, the other choices kept, so
// the next task is only typed and entered.
TEST_F(AppTest, EnterAddsTaskAfterTaskAndKeepsTheChoices)
{
    using namespace task_dialog;
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, FiveTasks());
    // TypeText names the field it fills, while TypeKeys types into whatever has the focus. The
    // focus is put on the note field first, so "Sand" arrives in the text field only if adding
    // "Paint" moved the focus there.
    Run({file}, {Menu(item::AddTask), ps::ChooseEntry(kWindow, kCategoryList, 1),
                 ps::ChooseEntry(kWindow, kPriorityList, 3), ps::TypeText(kWindow, kNoteField, "weekend"),
                 ps::Check([&] { platform::FocusControl(*gui, kWindow, kNoteField); }),
                 ps::TypeText(kWindow, kTextField, "Paint"), ps::PressKey(kWindow, Key::Return),
                 ps::TypeKeys(kWindow, "Sand"), ps::PressKey(kWindow, Key::Return), ps::Check([&] {
                     EXPECT_TRUE(platform::IsWindowOpen(*gui, kWindow));
                     // An assertion and not an expectation, because indexes 5 and 6 are read next.
                     // Five tasks came from the file, so the two added ones follow at these
                     // places.
                     ASSERT_EQ(ctx.doc.tasks.Count(), 7u);
                     for (const std::size_t added : {5u, 6u}) {
                         EXPECT_EQ(ctx.doc.tasks[added].category, "Work");
                         // Entry 3 of the priorities, counted from 0, is "4".
                         EXPECT_EQ(ctx.doc.tasks[added].priority, "4");
                         EXPECT_EQ(ctx.doc.tasks[added].notes, "weekend");
                     }
                     EXPECT_EQ(ctx.doc.tasks[5].text, "Paint");
                     EXPECT_EQ(ctx.doc.tasks[6].text, "Sand");
                     EXPECT_EQ(Text(*gui, kWindow, kTextField), "");
                     EXPECT_EQ(Text(*gui, kWindow, kNoteField), "weekend");
                 }),
                 ps::PressKey(kWindow, Key::Escape), Menu(item::Exit),
                 ps::AnswerMessage(platform::MessageAnswer::No)});
}

// Enter presses Ok, or Set; Esc then leaves Set Category Priority as Done does.
TEST_F(AppTest, EnterPressesOkAndSet)
{
    const std::string file = WriteTodoFile(folder.Projects() + "a.vlr", "A", {"Home", "Work"}, FiveTasks());
    Run({file}, {ps::SelectRow(kMainWindow, kTaskList, 1), Menu(item::EditTask),
                 ps::TypeText(task_dialog::kWindow, task_dialog::kTextField, "Changed"),
                 ps::PressKey(task_dialog::kWindow, Key::Return), ps::Check([&] {
                     // Ok closes Edit Task on Enter, as it does the Options dialog below; Set
                     // further down leaves its window open.
                     EXPECT_FALSE(platform::IsWindowOpen(*gui, task_dialog::kWindow));
                     EXPECT_EQ(ctx.doc.tasks[1].text, "Changed");
                 }),
                 // The name field has the focus: typed keys go into it.
                 Menu(item::ProjectOptions), ps::TypeKeys(project_options::kWindow, " Team"),
                 ps::PressKey(project_options::kWindow, Key::Return),
                 ps::Check([&] { EXPECT_EQ(ctx.doc.projectName, "A Team"); }), Menu(item::Options),
                 ps::SetCheck(options_dialog::kWindow, options_dialog::kImageOnTopBox, true),
                 ps::PressKey(options_dialog::kWindow, Key::Return), ps::Check([&] {
                     EXPECT_FALSE(platform::IsWindowOpen(*gui, options_dialog::kWindow));
                     EXPECT_EQ(ctx.settings.imageOnTop, 1);
                 }),
                 Menu(item::CategoryPriority),
                 ps::ChooseEntry(category_priority::kWindow, category_priority::kCategoryList, 1),
                 ps::ChooseEntry(category_priority::kWindow, category_priority::kPriorityList, 3),
                 ps::PressKey(category_priority::kWindow, Key::Return), ps::Check([&] {
                     EXPECT_TRUE(platform::IsWindowOpen(*gui, category_priority::kWindow));
                     // Compares two conditions, so it fails both for a "Work" task without "4" and
                     // for another task with it. That works because none of the five tasks starts
                     // with "4".
                     for (const Task& task : ctx.doc.tasks.Items())
                         EXPECT_EQ(task.priority == "4", task.category == "Work") << task.text;
                 }),
                 ps::PressKey(category_priority::kWindow, Key::Escape),
                 ps::Check([&] { EXPECT_FALSE(platform::IsWindowOpen(*gui, category_priority::kWindow)); }),
                 Menu(item::Exit), ps::AnswerMessage(platform::MessageAnswer::No)});
}

// Enter on a focused button presses that one; an open drop-down takes Enter and Esc for its
// list and leaves the dialog alone.
TEST_F(AppTest, FocusedButtonAndOpenDropDownKeepTheirKeys)
{
    using namespace task_dialog;
    // Filled in by the first check and used again by a later one, so it lives outside both. The
    // dialog owns the box; the pointer must not be used once the dialog has closed.
    QComboBox* priorities = nullptr;
    Run({}, {Menu(item::AddTask), ps::Check([&] {
                 priorities = static_cast<QComboBox*>(
                     platform::FindControl(*gui, kWindow, kPriorityList)->widget.data());
                 // The box gets the focus before its list opens, so the focus is back on it, and
                 // not on a button, when the list closes.
                 platform::FocusControl(*gui, kWindow, kPriorityList);
                 priorities->showPopup();
             }),
             ps::PressKey(kWindow, Key::Down), ps::PressKey(kWindow, Key::Return), ps::Check([&] {
                 // Enter went to the open list: it took the entry one below "1", and the dialog's
                 // default button added nothing.
                 EXPECT_EQ(ctx.doc.tasks.Count(), 0u);
                 EXPECT_EQ(platform::SelectedEntryText(*gui, kWindow, kPriorityList), "2");
                 // Opened a second time, now to see what Esc does to it.
                 priorities->showPopup();
             }),
             ps::PressKey(kWindow, Key::Escape), ps::Check([&] {
                 // Esc has closed the list but not the dialog behind it. One more Esc without a
                 // list would close the dialog, as the EveryDialog test shows.
                 EXPECT_TRUE(platform::IsWindowOpen(*gui, kWindow));
                 EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                 // With the focus on Close, the next Enter must close the dialog instead of
                 // pressing its default, Add.
                 platform::FocusControl(*gui, kWindow, kCloseButton);
             }),
             ps::PressKey(kWindow, Key::Return), ps::Check([&] {
                 EXPECT_FALSE(platform::IsWindowOpen(*gui, kWindow));
                 EXPECT_EQ(ctx.doc.tasks.Count(), 0u);
             }),
             ExitClean()});
}

} // namespace
} // namespace ruru::testing
