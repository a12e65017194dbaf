#include "storage/todo_format.h"

#include "model/text_rules.h"
#include "storage/large_pages.h"

#include <algorithm>
#include <charconv>

namespace ruru {
namespace {

// The writer never makes entries shorter than these: a category is at least CR LF, a task
// seven CR LF plus two one-digit numbers.
inline constexpr std::uint64_t kMinCategoryBytes = 2;
inline constexpr std::uint64_t kMinTaskBytes = 16;

// Digits only, within the int32 range: what the writer puts on a count line.
bool IsCountLine(std::string_view line)
{
    std::int32_t value = 0;
    const char* end = line.data() + line.size();
    if (line.empty() || line.front() < '0' || line.front() > '9')
        return false;
    const auto [stop, error] = std::from_chars(line.data(), end, value);
    return error == std::errc{} && stop == end;
}

// Reads lines; once the input has ended every field reads as empty.
struct FieldReader {
    LineReader& reader;
    bool exact = true; // every line was there and every count line a count

    // False when the line was missing.
    bool Text(std::string& into)
    {
        const bool found = ReadLine(reader, into);
        exact = exact && found;
        return found;
    }
    std::int32_t Number()
    {
        std::string_view line;
        const bool found = NextLine(reader, line);
        exact = exact && found;
        return ParseNumber(line);
    }
    std::int32_t Count()
    {
        std::string_view line;
        const bool found = NextLine(reader, line);
        exact = exact && found && IsCountLine(line);
        return ParseNumber(line);
    }
};

// How many entries to reserve for `count` announced ones: no more than the unread input could
// hold, so a false count reserves nothing absurd (padding, if any, grows the list as usual).
std::size_t ReserveFor(std::int32_t count, std::uint64_t remaining, std::uint64_t bytesPerEntry)
{
    if (count <= 0)
        return 0;
    const std::uint64_t fits = remaining / bytesPerEntry + 1;
    return static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(count), fits));
}

// Input bytes not read yet, when the total is known (sizeHint; 0 when not).
std::uint64_t Remaining(const LineReader& reader, std::uint64_t sizeHint)
{
    const std::uint64_t used = BytesConsumed(reader);
    return sizeHint > used ? sizeHint - used : 0;
}

// Header, project name, categories and the task count.
void ParseHead(FieldReader& fields, RuruDocument& doc, std::uint64_t sizeHint)
{
    fields.Text(doc.header);
    fields.Text(doc.projectName);

    const std::int32_t categoryCount = fields.Count();
    auto& categories = doc.categories.items;
    categories.reserve(ReserveFor(categoryCount, Remaining(fields.reader, sizeHint), kMinCategoryBytes));
    // An entry whose first line is missing is padding.
    std::int32_t padded = 0;
    for (std::int32_t i = 0; i < categoryCount; ++i) {
        if (!fields.Text(categories.emplace_back().name) && ++padded > kMaxPaddedEntries) {
            categories.pop_back();
            break;
        }
    }
    doc.categories.Last();
    doc.taskCounter = fields.Count();
}

// False when the task is padding beyond the limit, which ends the list.
bool ReadTask(FieldReader& fields, Task& task, std::int32_t& padded)
{
    if (!fields.Text(task.text) && ++padded > kMaxPaddedEntries)
        return false;
    fields.Text(task.category);
    fields.Text(task.notes);
    fields.Text(task.priority);
    task.completed = LowByte(fields.Number());
    fields.Text(task.externalFile);
    task.index = fields.Number();
    return true;
}

} // namespace

bool ParseTodo(LineReader& reader, RuruDocument& doc, std::uint64_t sizeHint, bool* completeList)
{
    FieldReader fields{reader};
    ParseHead(fields, doc, sizeHint);

    TaskList& tasks = doc.tasks;
    // One place more than the file holds: adding a task to a loaded list is the common next
    // step, and growing a full list of a million tasks would move every record.
    tasks.Reserve(ReserveFor(doc.taskCounter, Remaining(reader, sizeHint), kMinTaskBytes) + 1,
                  AdviseLargePages);
    std::int32_t padded = 0;
    HeapGrowthAdvice heap;
    for (std::int32_t i = 0; i < doc.taskCounter; ++i) {
        heap.Tick();
        if (!tasks.AppendWith([&](Task& task) { return ReadTask(fields, task, padded); }))
            break;
    }
    doc.tasks.Last();
    if (completeList != nullptr)
        *completeList = (fields.exact || reader.received == 0) && AtInputEnd(reader);
    return !reader.failed;
}

bool ScanTodo(LineReader& reader, RuruDocument& doc, const std::function<bool(const Task&)>& each)
{
    FieldReader fields{reader};
    ParseHead(fields, doc, 0);
    Task task;
    std::int32_t padded = 0;
    for (std::int32_t i = 0; i < doc.taskCounter && !reader.failed; ++i) {
        if (!ReadTask(fields, task, padded) || !each(task))
            break;
    }
    return !reader.failed;
}

namespace {

// Collects output into large pieces, so the file sees few, big writes.
struct ChunkedOutput {
    const ChunkWrite& write;
    std::string pending;
    bool ok = true;

    void Line(std::string_view text)
    {
        pending.append(text);
        pending.append("\r\n", 2);
        if (pending.size() >= kWriteChunkSize)
            Flush();
    }
    void Number(std::int32_t value)
    {
        char digits[16];
        const auto result = std::to_chars(digits, digits + sizeof digits, value);
        Line(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
    }
    void Flush()
    {
        if (ok && !pending.empty())
            ok = write(pending);
        pending.clear();
    }
};

} // namespace

bool FormatTodo(const RuruDocument& doc, const ChunkWrite& write)
{
    ChunkedOutput out{write, {}};
    out.Line(doc.header);
    out.Line(doc.projectName);
    out.Number(static_cast<std::int32_t>(doc.categories.Count()));
    for (const Category& category : doc.categories.items) {
        out.Line(category.name);
        if (!out.ok)
            return false;
    }
    out.Number(static_cast<std::int32_t>(doc.tasks.Count()));
    for (const Task& task : doc.tasks.Items()) {
        out.Line(task.text);
        out.Line(task.category);
        out.Line(task.notes);
        out.Line(task.priority);
        out.Number(task.completed);
        out.Line(task.externalFile);
        out.Number(task.index);
        if (!out.ok)
            return false;
    }
    out.Flush();
    return out.ok;
}

std::string FindUnstorableText(const RuruDocument& doc)
{
    if (HoldsLineEnd(doc.header))
        return "the file header";
    if (HoldsLineEnd(doc.projectName))
        return "the project name";
    for (std::size_t i = 0; i < doc.categories.items.size(); ++i) {
        if (HoldsLineEnd(doc.categories.items[i].name))
            return "the name of category " + std::to_string(i + 1);
    }
    for (std::size_t i = 0; i < doc.tasks.Items().size(); ++i) {
        const Task& task = doc.tasks.Items()[i];
        for (const std::string* text :
             {&task.text, &task.category, &task.notes, &task.priority, &task.externalFile}) {
            if (HoldsLineEnd(*text))
                return "a text of task " + std::to_string(i + 1);
        }
    }
    return {};
}

} // namespace ruru
