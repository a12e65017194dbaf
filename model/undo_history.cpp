/*
 * Keeps the steps that Undo and Redo walk through and applies their records to the document. While
 * the outermost UndoGroup lives, Record collects changes in the open step; the group's destructor
 * closes it and Push puts it on `done`, dropping the undone steps. UndoChange applies the newest
 * step's records backwards and moves the step to `undone`; RedoChange applies them forwards and
 * moves it back. Applying a record rewrites it in place, so the two directions must alternate.
 * `savedAt` is compared with the size of `done` to tell whether the document is modified.
 */
#include "model/undo_history.h"

#include "model/apply_order.h"
#include "model/document.h"

#include <algorithm>
#include <type_traits>

namespace ruru {

namespace {

std::size_t StringBytes(const std::string& text)
{
    // Short texts live inside the string object.
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

template <typename T> std::size_t VectorBytes(const std::vector<T>& items)
{
    return items.capacity() * sizeof(T);
}

// order[i] names the place position i got its record from; the inverse names where each record
// went. Order {2, 0, 1} turns a, b, c into c, a, b, and its inverse {1, 2, 0} turns that back.
// `order` must be a permutation of 0..size-1, as its entries index the result.
std::vector<std::uint32_t> Inverse(const std::vector<std::uint32_t>& order)
{
    std::vector<std::uint32_t> inverse(order.size());
    for (std::uint32_t position = 0; position < order.size(); ++position)
        inverse[order[position]] = position;
    return inverse;
}

// Undo puts every record back by the inverse order, Redo by the order itself; the records
// are moved once each either way.
std::vector<std::uint32_t> OrderFor(const std::vector<std::uint32_t>& order, bool undoing)
{
    return undoing ? Inverse(order) : order;
}

// Goes by recorded positions, not by name: after a rename to a category that already had tasks,
// the name alone could not tell which tasks to change back.
void RecategoriseAt(TaskList& tasks, const PositionSet& positions, const std::string& category)
{
    positions.ForEach([&](std::size_t position) {
        tasks.EditAt(position, [&category](Task& task) { task.category = category; });
    });
}

// What applying a record changed, for the window to show.
struct Touched {
    std::optional<std::size_t> task; // the task it leaves touched, when one is
    bool rows = false;               // more than that task's row, or which tasks are shown
    bool categories = false;
    std::ptrdiff_t categoryTail = 0;                 // as in UndoOutcome
    std::optional<UndoOutcome::TaskMove> moved = {}; // as in UndoOutcome
};

// Applies one record to the document, and turns it into the record of the way back.
struct Apply {
    RuruDocument& doc;

    Touched operator()(undo::TaskInserted& record) const
    {
        // The task's presence gives the direction: it is here only while the insertion is undone.
        if (record.task) {
            doc.tasks.InsertAt(std::span(&record.position, 1), std::vector<Task>{std::move(*record.task)});
            // A moved-from optional still holds a value; without the reset the next Undo would
            // take this branch and insert again.
            record.task.reset();
            return {record.position, true, false};
        }
        std::vector<Task> removed = doc.tasks.DeleteAt(std::span(&record.position, 1));
        record.task = std::move(removed.front());
        return {std::nullopt, true, false};
    }
    Touched operator()(undo::TaskSwapped& record) const
    {
        doc.tasks.EditAt(record.position, [&record](Task& task) { std::swap(task, record.task); });
        // A task that changed category may have to appear or leave under the filter.
        return {record.position, doc.tasks[record.position].category != record.task.category, false};
    }
    Touched operator()(undo::FlagSwapped& record) const
    {
        const std::int8_t completed = doc.tasks[record.position].completed;
        doc.tasks.SetCompleted(record.position, record.completed);
        record.completed = completed;
        return {record.position, false, false};
    }
    Touched operator()(undo::AllFlags& record) const
    {
        const bool undoing = !record.undone;
        // Undo gives the turned tasks the opposite of what Mark All set, which is right for flags
        // that were 0 or 1; `odd` then corrects the others. With completed 1, a flag that was 7
        // becomes 0 first and then 7, so the two passes cannot trade places.
        const std::int8_t value =
            undoing ? static_cast<std::int8_t>(record.completed == 1 ? 0 : 1) : record.completed;
        record.turned.ForEach([&](std::size_t position) { doc.tasks.SetCompleted(position, value); });
        if (undoing)
            for (const auto& odd : record.odd)
                doc.tasks.SetCompleted(odd.first, odd.second);
        record.undone = undoing;
        return {std::nullopt, true, false};
    }
    Touched operator()(undo::TasksRemoved& record) const
    {
        record.undone = !record.undone;
        if (record.undone) {
            // The exchange leaves the record without tasks while the document has them.
            // `positions` must not be empty, as its first entry is reported.
            doc.tasks.InsertAt(record.positions, std::exchange(record.tasks, {}));
            return {record.positions.front(), true, false};
        }
        record.tasks = doc.tasks.DeleteAt(record.positions);
        return {std::nullopt, true, false};
    }
    Touched operator()(undo::TasksOrdered& record) const
    {
        record.undone = !record.undone;
        if (!record.order.empty()) {
            std::vector<std::uint32_t> order = OrderFor(record.order, record.undone);
            doc.tasks.Reorder(order);
        }
        return {std::nullopt, true, false};
    }
    Touched operator()(undo::TasksMoved& record) const
    {
        record.undone = !record.undone;
        if (record.undone)
            doc.tasks.Unmove(record.positions, record.before);
        else
            doc.tasks.Move(record.positions, record.before);
        return {std::nullopt, true, false, 0,
                UndoOutcome::TaskMove{record.positions, record.before, record.undone}};
    }
    Touched operator()(undo::CategoriesOrdered& record) const
    {
        record.undone = !record.undone;
        if (!record.order.empty()) {
            std::vector<std::uint32_t> order = OrderFor(record.order, record.undone);
            ApplyOrder(doc.categories.items, order);
        }
        return {std::nullopt, false, true};
    }
    Touched operator()(undo::TasksAppended& record) const
    {
        record.undone = !record.undone;
        if (record.undone) {
            // Later steps are already undone by now, so the last `count` tasks are the appended
            // ones.
            record.tasks = doc.tasks.TakeTail(record.count);
            return {std::nullopt, true, false};
        }
        doc.tasks.Reserve(doc.tasks.Count() + record.tasks.size());
        for (Task& task : std::exchange(record.tasks, {}))
            doc.tasks.Append(std::move(task));
        return {std::nullopt, true, false};
    }
    Touched operator()(undo::CategoriesAppended& record) const
    {
        record.undone = !record.undone;
        auto& items = doc.categories.items;
        if (record.undone) {
            // Names are moved out front to back, so Redo appends them in the same order. `names`
            // starts empty here because Redo exchanged it for an empty list.
            const auto first = items.end() - static_cast<std::ptrdiff_t>(record.count);
            for (auto it = first; it != items.end(); ++it)
                record.names.push_back(std::move(it->name));
            items.erase(first, items.end());
            return {std::nullopt, false, false, -static_cast<std::ptrdiff_t>(record.count)};
        }
        for (std::string& name : std::exchange(record.names, {}))
            items.push_back(Category{std::move(name)});
        return {std::nullopt, false, false, static_cast<std::ptrdiff_t>(record.count)};
    }
    Touched operator()(undo::CategoryMoved& record) const
    {
        record.undone = !record.undone;
        auto& items = doc.categories.items;
        if (record.undone) {
            if (record.appended)
                items.pop_back();
            // In ascending order each entry put back makes the next position right: with 1 and 3,
            // the list a, b becomes a, X, b and then a, X, b, X.
            for (const std::size_t position : record.entries)
                items.insert(items.begin() + static_cast<std::ptrdiff_t>(position), Category{record.from});
            RecategoriseAt(doc.tasks, record.tasks, record.from);
            return {std::nullopt, true, true};
        }
        // From the end, so that an erased entry does not shift the positions still to be erased:
        // of 1 and 3, 3 goes first.
        for (auto it = record.entries.rbegin(); it != record.entries.rend(); ++it)
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(*it));
        if (record.appended)
            items.push_back(Category{record.to});
        RecategoriseAt(doc.tasks, record.tasks, record.to);
        return {std::nullopt, true, true};
    }
    Touched operator()(undo::PrioritiesSwapped& record) const
    {
        // One-byte texts on both sides trade places in place; only longer ones move.
        constexpr char kLonger = undo::PrioritiesSwapped::kLongerText;
        // A single zero byte counts as longer, since in `bytes` it would read as the marker.
        const auto oneByte = [](const std::string& text) { return text.size() == 1 && text[0] != kLonger; };
        // Collected apart, because `record.longer` is still being read and its texts may belong to
        // other tasks than the ones going in.
        std::vector<std::string> longer;
        std::size_t next = 0;
        std::size_t nextLonger = 0;
        record.tasks.ForEach([&](std::size_t position) {
            doc.tasks.EditAt(position, [&](Task& task) {
                // One byte per visited task: ForEach goes in ascending order both ways, so the
                // counter pairs the same byte with the same task.
                char& byte = record.bytes[next++];
                std::string& text = task.priority;
                // Byte '2' against "5" leaves "2" in the task and '5' in the record.
                if (byte != kLonger && oneByte(text)) {
                    std::swap(byte, text[0]);
                    return;
                }
                // Takes the record's text before `byte` is overwritten. With byte '3' against
                // "High", the task gets "3", the byte becomes the marker and "High" goes to
                // `longer`.
                std::string kept =
                    byte == kLonger ? std::move(record.longer[nextLonger++]) : std::string(1, byte);
                if (oneByte(text)) {
                    byte = text[0];
                } else {
                    byte = kLonger;
                    longer.push_back(std::move(text));
                }
                text = std::move(kept);
            });
        });
        record.longer = std::move(longer);
        return {std::nullopt, true, false};
    }
    Touched operator()(undo::NameSwapped& record) const
    {
        std::swap(doc.projectName, record.projectName);
        return {};
    }
    Touched operator()(undo::ContentsSwapped& record) const
    {
        // Swapped member by member: assigning contents to the whole document would empty the
        // history in the middle of a step.
        std::swap(doc.header, record.header);
        std::swap(doc.projectName, record.projectName);
        std::swap(doc.tasks, record.tasks);
        std::swap(doc.categories, record.categories);
        std::swap(doc.taskCounter, record.taskCounter);
        return {std::nullopt, true, true};
    }
};

} // namespace

// `count` stays as it is, since Add has already counted the listed positions. With 100 tasks there
// are two words, and position 70 is bit 6 of the second.
void PositionSet::MakeDense()
{
    dense = true;
    bits.assign((universe + 63) / 64, 0);
    for (const std::uint32_t listed : list)
        bits[listed / 64] |= std::uint64_t{1} << (listed % 64);
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity, which
    // Bytes() counts.
    std::vector<std::uint32_t>().swap(list);
}

std::size_t PositionSet::Bytes() const
{
    return VectorBytes(list) + VectorBytes(bits);
}

std::size_t TaskBytes(const Task& task)
{
    return sizeof(Task) + StringBytes(task.text) + StringBytes(task.notes) + StringBytes(task.category) +
           StringBytes(task.priority) + StringBytes(task.externalFile);
}

void UndoHistory::SetLimits(Limits newLimits)
{
    limits = newLimits;
    // Undone steps count towards both limits, but only done steps are dropped, and the newest of
    // them stays whatever its size.
    while (done.size() > 1 && (bytes > limits.bytes || StepCount() > limits.steps))
        DropOldest();
}

// Recording and limits stay. With the depth at 0 and no open step, the destructors of groups still
// alive find nothing to close.
void UndoHistory::Clear()
{
    done.clear();
    undone.clear();
    open.reset();
    depth = 0;
    bytes = 0;
    savedAt = 0;
}

std::shared_ptr<const bool> UndoHistory::FollowNewestStep()
{
    if (done.empty())
        return std::make_shared<const bool>(true);
    if (!done.back().inEffect)
        done.back().inEffect = std::make_shared<bool>(true);
    return done.back().inEffect;
}

void UndoHistory::DropOldest()
{
    bytes -= done.front().bytes;
    done.erase(done.begin());
    // One step fewer lies before the saved point: 2 becomes 1. A saved point of 0 was the state
    // before the dropped step, which Undo can no longer reach.
    savedAt = savedAt == 0 || savedAt == kUnreachable ? kUnreachable : savedAt - 1;
}

void UndoHistory::Push(Step step)
{
    for (const Step& dropped : undone)
        bytes -= dropped.bytes;
    undone.clear();
    // Tested before the new step is added. Saved at 3 and undone to 1, the saved state is lost
    // here; left at 3, `savedAt` would match a later third step and clear `modified`.
    if (savedAt != kUnreachable && savedAt > done.size())
        savedAt = kUnreachable; // the saved state was undone and is now overwritten
    bytes += step.bytes;
    done.push_back(std::move(step));
    while (done.size() > 1 && (bytes > limits.bytes || done.size() > limits.steps))
        DropOldest();
}

UndoGroup::UndoGroup(RuruDocument& document, std::string_view caption) : doc(document)
{
    UndoHistory& history = doc.history;
    if (!history.recording)
        return;
    if (history.depth++ > 0)
        return;
    history.open = UndoHistory::Step{};
    history.open->caption = caption;
    history.open->before = {doc.tasks.Cursor(), doc.categories.cursor, doc.taskCounter};
}

UndoGroup::~UndoGroup()
{
    UndoHistory& history = doc.history;
    // A depth of 0 means that the history was cleared while the group lived, so there is no step
    // to close.
    if (!history.recording || history.depth == 0 || --history.depth > 0)
        return;
    std::optional<UndoHistory::Step> step = std::move(history.open);
    // The move leaves the optional engaged, and while `open` is set UndoChange and RedoChange do
    // nothing.
    history.open.reset();
    if (!step || step->records.empty())
        return;
    step->after = {doc.tasks.Cursor(), doc.categories.cursor, doc.taskCounter};
    step->bytes +=
        sizeof(UndoHistory::Step) + step->caption.size() + step->records.capacity() * sizeof(undo::Record);
    history.Push(std::move(*step));
}

void Record(RuruDocument& doc, undo::Record record, std::size_t recordBytes)
{
    UndoHistory& history = doc.history;
    if (!history.recording || !history.open)
        return;
    history.open->records.push_back(std::move(record));
    history.open->bytes += recordBytes;
}

namespace undo {

std::size_t PrioritiesSwapped::Bytes() const
{
    std::size_t total = bytes.capacity() + tasks.Bytes() + longer.capacity() * sizeof(std::string);
    for (const std::string& text : longer)
        total += text.capacity();
    return total;
}

} // namespace undo

namespace {

void Note(UndoOutcome& outcome, const Touched& touched)
{
    // Each record names only its own task: a step over several tasks shows them all again.
    if (outcome.task && touched.task && *outcome.task != *touched.task)
        outcome.rows = true;
    if (!outcome.task)
        outcome.task = touched.task;
    outcome.rows = outcome.rows || touched.rows;
    outcome.categories = outcome.categories || touched.categories;
    outcome.categoryTail += touched.categoryTail;
    // Overwritten rather than merged, as the callers keep it only for a step of one record.
    outcome.moved = touched.moved;
}

void RestoreCursors(RuruDocument& doc, std::ptrdiff_t task, std::ptrdiff_t category, std::int32_t taskCounter)
{
    doc.tasks.SetCursor(task);
    doc.categories.cursor = category;
    doc.taskCounter = taskCounter;
}

} // namespace

UndoOutcome UndoChange(RuruDocument& doc)
{
    UndoHistory& history = doc.history;
    if (history.done.empty() || history.open)
        return {};
    UndoHistory::Step step = std::move(history.done.back());
    history.done.pop_back();
    UndoOutcome outcome{.done = true, .caption = step.caption, .task = std::nullopt};
    const Apply apply{doc};
    // Backwards, because each record's positions fit the list as it was right after its own
    // change.
    for (auto record = step.records.rbegin(); record != step.records.rend(); ++record) {
        Note(outcome, std::visit(apply, *record));
    }
    if (step.records.size() != 1)
        outcome.moved.reset(); // a move among other changes: the rows show them all again
    RestoreCursors(doc, step.before.task, step.before.category, step.before.taskCounter);
    if (step.inEffect)
        *step.inEffect = false;
    history.undone.push_back(std::move(step));
    // The step has left `done` by now: saved at 3 of 3 steps, one Undo gives 2 and sets
    // `modified`, and Redo gives 3 and clears it. kUnreachable matches no size.
    doc.modified = history.done.size() != history.savedAt;
    return outcome;
}

UndoOutcome RedoChange(RuruDocument& doc)
{
    UndoHistory& history = doc.history;
    if (history.undone.empty() || history.open)
        return {};
    UndoHistory::Step step = std::move(history.undone.back());
    history.undone.pop_back();
    UndoOutcome outcome{.done = true, .caption = step.caption, .task = std::nullopt};
    const Apply apply{doc};
    // Forwards, as each record expects the state left by the one before it.
    for (undo::Record& record : step.records) {
        Note(outcome, std::visit(apply, record));
    }
    if (step.records.size() != 1)
        outcome.moved.reset(); // a move among other changes: the rows show them all again
    RestoreCursors(doc, step.after.task, step.after.category, step.after.taskCounter);
    if (step.inEffect)
        *step.inEffect = true;
    history.done.push_back(std::move(step));
    // Compared after the step is back in `done`, so that redoing to the saved point clears the
    // flag.
    doc.modified = history.done.size() != history.savedAt;
    return outcome;
}

} // namespace ruru
