// Undo and Redo judged by what Save would write: every kind of change, undone, formats to the
// bytes from before it and, redone, to the bytes from after it, with the cursors and the
// counter the next command starts from. Also the saved point behind "[*]", the size of what
// the history keeps, and its bounds.
#include "model/document_edits.h"
#include "model/undo_history.h"
#include "storage/folder_import.h"
#include "storage/todo_format.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace ruru {
namespace {

// Joins the pieces FormatTodo hands to its sink into one string, so that two states of a document
// can be compared without writing a file.
std::string Bytes(const RuruDocument& doc)
{
    std::string out;
    FormatTodo(doc, [&out](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return out;
}

// Everything the next command reads besides the bytes.
auto State(const RuruDocument& doc)
{
    // Element 0 must stay the bytes, because the first test picks them out with std::get<0>. The
    // chain test spells out this tuple's type for its vector, so a value added here has to be
    // added there too.
    return std::make_tuple(Bytes(doc), doc.tasks.Cursor(), doc.categories.cursor, doc.taskCounter);
}

// Two entries of one name, a task whose category has no entry, a completed flag that is
// neither 0 nor 1, and a priority text from a hand-edited file.
RuruDocument Fixture()
{
    RuruDocument doc;
    doc.header = kFileHeader;
    doc.projectName = "Garden";
    // "Home" stands at positions 0 and 2 around "Work" at 1, with "Shed" at 3. Undoing a change to
    // "Home" must therefore bring back both entries, each in its own place.
    for (const char* name : {"Home", "Work", "Home", "Shed"})
        doc.categories.items.push_back(Category{name});
    // The changes below name tasks by position, counted from 0, while index counts from 1: "Paint"
    // is position 0 with index 1, "Mow" position 6 with index 7. Inserting a task in the middle
    // would shift what those positions mean.
    doc.tasks.Append(Task{.text = "Paint", .category = "Home", .priority = "3", .index = 1});
    doc.tasks.Append(
        Task{.text = "Call", .notes = "after 5", .category = "Work", .priority = "1", .index = 2});
    doc.tasks.Append(Task{.text = "Bins", .category = "Home", .priority = "x", .index = 3, .completed = 7});
    doc.tasks.Append(Task{.text = "Apples", .category = "Gone", .priority = "2", .index = 4, .completed = 1});
    doc.tasks.Append(
        Task{.text = "Rake", .category = "Shed", .priority = "5", .externalFile = "r.png", .index = 5});
    // Priority texts other than one byte, which the history keeps apart.
    doc.tasks.Append(Task{.text = "Weed", .category = "Home", .priority = "", .index = 6});
    doc.tasks.Append(Task{.text = "Mow", .category = "Home", .priority = "high", .index = 7});
    // The counter and both cursors hold values other than 0, so an undo that merely reset them
    // would fail the State comparison.
    doc.taskCounter = 1;
    doc.tasks.SetCursor(1);
    doc.categories.cursor = 2;
    // Switched on after the document is filled, so that the history starts empty: the first test
    // expects CanUndo to be false after one change and one Undo.
    doc.history.SetRecording(true);
    return doc;
}

// One entry of the table: make performs the change and caption is the text that UndoCaption,
// RedoCaption and the outcome of Undo must then give.
struct Change {
    const char* caption;
    std::function<void(RuruDocument&)> make;
};

// The entries run in two ways: each on a fresh Fixture, and all in sequence on one document. A new
// entry must change the file in the first case and record exactly one step in both, so its place
// in the order matters.
const std::vector<Change>& Changes()
{
    static const std::vector<Change> changes{
        {"Add Task",
         [](RuruDocument& doc) { AddNumberedTask(doc, Task{.text = "New", .category = "Work"}); }},
        {"Edit Task",
         [](RuruDocument& doc) {
             // On a fresh fixture position 2 is "Bins", the task with priority "x" and completed
             // 7. The edit replaces values that no dialog-like default could restore, so the undo
             // depends on what the step kept.
             EditTask(doc, 2, Task{.text = "Bins out", .category = "Shed", .priority = "4"});
         }},
        {"Toggle Task Completed", [](RuruDocument& doc) { ToggleTaskCompleted(doc, 2); }},
        {"Toggle Task Completed",
         [](RuruDocument& doc) {
             // On a fresh fixture these tasks hold 0, 7 and 1 in completed. Negating twice would
             // turn 7 into 1, so undoing by toggling again would not bring the old value back.
             ToggleTasksCompleted(doc, {0, 2, 3});
         }},
        {"Mark Task Completed", [](RuruDocument& doc) { SetTaskCompleted(doc, 0, true); }},
        {"Mark All Tasks Completed", [](RuruDocument& doc) { MarkAllTasks(doc, true); }},
        {"Mark All Tasks Not Completed", [](RuruDocument& doc) { MarkAllTasks(doc, false); }},
        {"Delete Task", [](RuruDocument& doc) { DeleteTasks(doc, {0}); }},
        {"Delete Tasks",
         [](RuruDocument& doc) {
             // The positions are unsorted and 1 is named twice. Three distinct tasks are meant,
             // "Call", "Apples" and "Rake" on a fresh fixture, and the undo must put them back at
             // 1, 3 and 4 whatever order they were given in.
             DeleteTasks(doc, {4, 1, 3, 1});
         }},
        {"Sort Tasks Ascending", [](RuruDocument& doc) { SortTasks(doc, SortDirection::Ascending); }},
        {"Sort Tasks Descending", [](RuruDocument& doc) { SortTasks(doc, SortDirection::Descending); }},
        {"Sort Categories Ascending",
         [](RuruDocument& doc) { SortCategories(doc, SortDirection::Ascending); }},
        {"Sort Categories Descending",
         [](RuruDocument& doc) { SortCategories(doc, SortDirection::Descending); }},
        {"Add Category",
         [](RuruDocument& doc) { AppendNewCategory(doc, "Garage", CategoryAddMarks::IfAdded); }},
        {"Delete Category", [](RuruDocument& doc) { DeleteCategory(doc, "Home"); }},
        {"Rename Category", [](RuruDocument& doc) { RenameCategory(doc, "Home", "House"); }},
        {"Rename Category", [](RuruDocument& doc) { RenameCategory(doc, "Shed", "Work"); }},
        {"Set Category Priority", [](RuruDocument& doc) { SetCategoryPriority(doc, "Home", "3"); }},
        {"Set Category Priority", [](RuruDocument& doc) { SetCategoryPriority(doc, "Home", "high"); }},
        {"Project Options", [](RuruDocument& doc) { SetProjectName(doc, "Allotment"); }},
        {"Import Folder",
         [](RuruDocument& doc) {
             // Captured by reference, so the callback may only run during the AppendImport call; n
             // is gone once this lambda returns.
             int n = 0;
             AppendImport(doc, {"/", "/Photos/"}, 3, [&n](Task& task) {
                 // This line counts n up, so the externalFile line has to come after it: the first
                 // task gets "f1" with "/tmp/f1", the second "f2" with "/tmp/f2".
                 task.text = "f" + std::to_string(++n);
                 task.category = "/Photos/";
                 task.externalFile = "/tmp/f" + std::to_string(n);
             });
         }},
        {"Delete Task",
         [](RuruDocument& doc) {
             // A command of several changes is one step under its group's caption.
             const UndoGroup group(doc, "Delete Task");
             // Both calls must run while group is alive. If each left a step of its own, one Undo
             // would not empty the history in the first test, and the step count in the chain test
             // would be one too high.
             DeleteTasks(doc, {1});
             AppendNewCategory(doc, "Later", CategoryAddMarks::Never);
         }},
        {"Move Task", [](RuruDocument& doc) { MoveTasks(doc, {0}, 4); }},
        {"Move Tasks",
         [](RuruDocument& doc) {
             // Two rows, given out of order, move to the front. The caption is plural here, while
             // the single row of the entry above gives "Move Task".
             MoveTasks(doc, {3, 1}, 0);
         }},
        {"Drop Files",
         [](RuruDocument& doc) {
             ImportFiles(doc, {"/tmp/drop/a.txt", "/srv/b.txt", "/tmp/drop/a.txt"}, FolderImportChoices{});
         }},
        {"Reload", [](RuruDocument& doc) {
             // Differs from the fixture in header, project name, categories, tasks and counter, so
             // the undo has to return all of them. The step must end up in the history of doc,
             // since other is moved from and destroyed here.
             RuruDocument other;
             other.header = "ruru v0.2";
             other.projectName = "Other";
             other.categories.items.push_back(Category{"Only"});
             other.tasks.Append(Task{.text = "One", .category = "Only", .index = 9});
             other.taskCounter = 9;
             ReplaceDocument(doc, std::move(other), "Reload");
         }}};
    return changes;
}

TEST(Undo, EveryChangeUndoesToTheBytesBeforeAndRedoesToTheBytesAfter)
{
    for (const Change& change : Changes()) {
        SCOPED_TRACE(change.caption);
        RuruDocument doc = Fixture();
        // Must be taken before make runs; it is the only record of the old state that does not
        // come from the history under test.
        const auto before = State(doc);
        change.make(doc);
        const auto after = State(doc);
        // Without a difference in the bytes, an Undo that did nothing would pass the comparison
        // below.
        ASSERT_NE(std::get<0>(before), std::get<0>(after)) << "the change must change the file";
        ASSERT_EQ(doc.history.UndoCaption(), change.caption);

        const UndoOutcome undone = UndoChange(doc);
        EXPECT_TRUE(undone.done);
        EXPECT_EQ(undone.caption, change.caption);
        EXPECT_EQ(State(doc), before);
        // A single Undo must use up the history, which shows that the change was recorded as one
        // step and not several.
        EXPECT_FALSE(doc.history.CanUndo());
        EXPECT_EQ(doc.history.RedoCaption(), change.caption);

        EXPECT_TRUE(RedoChange(doc).done);
        EXPECT_EQ(State(doc), after);
        EXPECT_FALSE(doc.history.CanRedo());
        // And once more each way, for a record that keeps what it took out between uses.
        UndoChange(doc);
        // The first Redo has taken the change's data back into the document, so this Undo works
        // only if the step collected it again.
        EXPECT_EQ(State(doc), before);
        RedoChange(doc);
        EXPECT_EQ(State(doc), after);
    }
}

TEST(Undo, AMixedChainUndoesToTheStartAndRedoesToTheEnd)
{
    RuruDocument doc = Fixture();
    // states[0] is the fixture and states[n] the document after n changes, so the index equals the
    // number of steps done.
    std::vector<std::tuple<std::string, std::ptrdiff_t, std::ptrdiff_t, std::int32_t>> states{State(doc)};
    for (const Change& change : Changes()) {
        change.make(doc);
        states.push_back(State(doc));
    }
    // One more state than steps. If a change recorded no step or two, the comparisons below would
    // be off by one from there on, so the test ends here instead.
    ASSERT_EQ(doc.history.StepCount() + 1, states.size());
    // The condition tests at before lowering it, so the unsigned index stays in range in the body:
    // with 4 states the body sees 2, 1 and 0.
    for (std::size_t at = states.size() - 1; at-- > 0;) {
        ASSERT_TRUE(UndoChange(doc).done);
        EXPECT_EQ(State(doc), states[at]) << "undo to state " << at;
    }
    EXPECT_FALSE(UndoChange(doc).done);
    // Starts at 1 because the document is already in state 0; the first Redo leads to states[1].
    for (std::size_t at = 1; at < states.size(); ++at) {
        ASSERT_TRUE(RedoChange(doc).done);
        EXPECT_EQ(State(doc), states[at]) << "redo to state " << at;
    }
    EXPECT_FALSE(RedoChange(doc).done);
}

TEST(Undo, ModifiedFollowsTheSavedPoint)
{
    RuruDocument doc = Fixture();
    doc.history.MarkSaved(); // as after a load
    ToggleTaskCompleted(doc, 0);
    EXPECT_TRUE(doc.modified);
    SetProjectName(doc, "Saved");
    // The flag and the saved point are separate: this clears what is shown now, and MarkSaved
    // tells the history at which step later Undo and Redo should clear it again.
    doc.modified = false; // as a save does
    doc.history.MarkSaved();
    ToggleTaskCompleted(doc, 1);

    // Three steps are done and the save came after the second. Undoing leaves 2, 1 and 0 steps
    // done, so only the first Undo lands on the saved point. The loaded state at 0 counts as
    // modified, since the later MarkSaved replaced the first.
    const std::vector<bool> undoing{false, true, true};
    for (const bool modified : undoing) {
        UndoChange(doc);
        EXPECT_EQ(doc.modified, modified);
    }
    // Going forward again passes 1, 2 and 3 steps done, and only 2 is the saved point.
    const std::vector<bool> redoing{true, false, true};
    for (const bool modified : redoing) {
        RedoChange(doc);
        EXPECT_EQ(doc.modified, modified);
    }
    // A new change after undoing past the saved point leaves no way back to it.
    UndoChange(doc);
    // One step is now done, one short of the saved point. The new name replaces the two undone
    // steps, and undoing it returns to that same one-step state, which was never the saved one.
    UndoChange(doc);
    SetProjectName(doc, "Elsewhere");
    UndoChange(doc);
    EXPECT_TRUE(doc.modified);
}

// A followed step answers whether its change is in the list through Undo, Redo, being
// overwritten while undone and being dropped while done.
TEST(Undo, AFollowedStepTellsWhetherItsChangeIsInTheList)
{
    RuruDocument doc = Fixture();
    // The byte bound is far above what these short names need, so the limit of two steps alone
    // decides when "a" is dropped.
    doc.history.SetLimits({.bytes = std::size_t{1} << 20, .steps = 2});
    SetProjectName(doc, "a");
    const std::shared_ptr<const bool> kept = doc.history.FollowNewestStep();
    EXPECT_EQ(doc.history.FollowNewestStep(), kept) << "one answer per step";
    SetProjectName(doc, "b");
    const std::shared_ptr<const bool> overwritten = doc.history.FollowNewestStep();
    // Each move continues from the state the one before it left, so the order is part of the test.
    // The expected pair is the answer for "a", then the answer for "b".
    const std::vector<std::pair<std::function<void()>, std::pair<bool, bool>>> moves{
        {[&] { UndoChange(doc); }, {true, false}},
        {[&] { UndoChange(doc); }, {false, false}},
        {[&] { RedoChange(doc); }, {true, false}},
        {[&] { RedoChange(doc); }, {true, true}},
        {[&] { UndoChange(doc); }, {true, false}},
        {[&] { SetProjectName(doc, "c"); }, {true, false}}, // "b" can no longer come back
        {[&] { SetProjectName(doc, "d"); }, {true, false}}, // "a" dropped: in the list for good
        {[&] { UndoChange(doc); }, {true, false}},
        {[&] { UndoChange(doc); }, {true, false}},
    };
    for (std::size_t n = 0; n < moves.size(); ++n) {
        moves[n].first();
        EXPECT_EQ(std::make_pair(*kept, *overwritten), moves[n].second) << "after move " << n;
    }
    RuruDocument off = Fixture();
    off.history.SetRecording(false);
    // With recording off no Undo can take a change out of the list, so the answer is true, as it
    // is for a step that was dropped while done.
    EXPECT_TRUE(*off.history.FollowNewestStep());
}

TEST(Undo, KeepsWhatAChangeChangedNotTheList)
{
    constexpr std::size_t kTasks = 100'000;
    RuruDocument doc;
    // The texts run from "task 100000" down to "task 1", so sorting has to move tasks, and every
    // second task is in "A". Filling the list before recording starts keeps it out of the measured
    // sizes.
    for (std::size_t n = 0; n < kTasks; ++n)
        doc.tasks.Append(Task{.text = "task " + std::to_string(kTasks - n), .category = n % 2 ? "A" : "B"});
    doc.history.SetRecording(true);

    const auto grows = [&doc](const std::function<void()>& change) {
        const std::size_t before = doc.history.Bytes();
        change();
        // The sizes are unsigned: should the history shrink during a change, the difference would
        // wrap to a huge number and fail the bound.
        return doc.history.Bytes() - before;
    };
    constexpr std::size_t kStep = 1024; // a step's own bookkeeping
    // Allows one bit per task: 100,000 / 8 is 12,500 bytes, plus 1,024 for the step. Keeping a
    // copy of each task would far exceed that.
    EXPECT_LE(grows([&] { MarkAllTasks(doc, true); }), kTasks / 8 + kStep);
    // Allows four bytes per task, 400,000 in total, which is room for a position each but not for
    // the tasks themselves.
    EXPECT_LE(grows([&] { SortTasks(doc, SortDirection::Ascending); }), kTasks * 4 + kStep);
    EXPECT_LE(grows([&] { SortTasks(doc, SortDirection::Ascending); }), kStep); // moved nothing
    EXPECT_LE(grows([&] { DeleteTasks(doc, {5}); }), 2 * sizeof(Task) + kStep);
    EXPECT_LE(grows([&] { ToggleTaskCompleted(doc, 7); }), kStep);
    // 50,000 tasks are in "A", yet the bound leaves one bit per task, so the old category text
    // cannot be kept once for each of them.
    EXPECT_LE(grows([&] { DeleteCategory(doc, "A"); }), kTasks / 8 + kStep);
}

TEST(Undo, DropsTheOldestStepsBeyondItsBounds)
{
    RuruDocument doc = Fixture();
    doc.history.SetLimits({.bytes = std::size_t{1} << 20, .steps = 3});
    for (const char* name : {"a", "b", "c", "d", "e"})
        SetProjectName(doc, name);
    EXPECT_EQ(doc.history.StepCount(), 3u);
    // Five names with room for three steps: "a" and "b" lose theirs, and undoing "e", "d" and "c"
    // ends at "b", the name from before the oldest step kept.
    while (UndoChange(doc).done) {
    }
    EXPECT_EQ(doc.projectName, "b");
    EXPECT_TRUE(doc.modified) << "the saved point was dropped";

    // By bytes: a step larger than the bound stays while it is the newest.
    doc.history.SetLimits({.bytes = 64, .steps = 1000});
    SetProjectName(doc, std::string(1000, 'n'));
    // Both long names exceed 64 bytes. Recording this one pushes out the step before it but not
    // itself, so the count is 1 and one Undo still gives back the 1,000 letters.
    SetProjectName(doc, std::string(2000, 'm'));
    EXPECT_EQ(doc.history.StepCount(), 1u);
    UndoChange(doc);
    EXPECT_EQ(doc.projectName, std::string(1000, 'n'));
}

TEST(Undo, RecordsNothingWhenOffOrForACopyAndForgetsOnAssignment)
{
    RuruDocument off = Fixture();
    off.history.SetRecording(false);
    MarkAllTasks(off, true);
    EXPECT_FALSE(off.history.CanUndo());

    RuruDocument doc = Fixture();
    ToggleTaskCompleted(doc, 0);
    // Copying takes the tasks but neither the steps nor the recording: the toggle on the copy
    // below leaves its history empty too.
    RuruDocument copy = doc;
    EXPECT_FALSE(copy.history.CanUndo());
    ToggleTaskCompleted(copy, 0);
    EXPECT_FALSE(copy.history.CanUndo());

    AppendNewCategory(doc, "Home", CategoryAddMarks::Always); // refused: nothing to undo
    EXPECT_EQ(doc.history.StepCount(), 1u);
    // The assignment clears the steps of doc, as they describe a list it no longer holds.
    // Recording remains doc's own setting and is not taken from copy, which records nothing.
    doc = copy;
    EXPECT_FALSE(doc.history.CanUndo());
    ToggleTaskCompleted(doc, 0);
    EXPECT_TRUE(doc.history.CanUndo()) << "recording stays on";
}

} // namespace
} // namespace ruru
