// Any input must load in bounded time and memory, read the same whether it arrives whole or in
// tiny chunks, and survive a write and a second load unchanged: the reader's parse of what the
// writer produced is the writer's input, byte for byte. Reading task by task must hand out
// exactly the tasks a whole load keeps.
#include "storage/todo_format.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

ruru::RuruDocument Parse(std::string_view bytes, std::size_t chunkSize)
{
    ruru::RuruDocument doc;
    ruru::LineReader reader = ruru::MakeMemoryLineReader(bytes, chunkSize);
    if (!ruru::ParseTodo(reader, doc, bytes.size()))
        std::abort();
    return doc;
}

std::string Format(const ruru::RuruDocument& doc)
{
    std::string bytes;
    const bool ok = ruru::FormatTodo(doc, [&bytes](std::string_view piece) {
        bytes.append(piece);
        return true;
    });
    if (!ok)
        std::abort();
    return bytes;
}

// The tasks ScanTodo hands out, written back as a document of their own.
std::string ScannedTasks(std::string_view bytes)
{
    ruru::RuruDocument head;
    ruru::RuruDocument scanned;
    ruru::LineReader reader = ruru::MakeMemoryLineReader(bytes, 5);
    const bool ok = ruru::ScanTodo(reader, head, [&scanned](const ruru::Task& task) {
        scanned.tasks.Append(task);
        return true;
    });
    if (!ok || !head.tasks.Empty())
        std::abort();
    return Format(scanned);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const ruru::RuruDocument whole = Parse(input, ruru::kDefaultChunkSize);
    const std::string written = Format(whole);
    if (Format(Parse(input, 3)) != written)
        std::abort();
    if (!ruru::FindUnstorableText(whole).empty())
        std::abort();
    ruru::RuruDocument tasksOnly;
    for (const ruru::Task& task : whole.tasks.Items())
        tasksOnly.tasks.Append(task);
    if (ScannedTasks(input) != Format(tasksOnly))
        std::abort();
    const ruru::RuruDocument again = Parse(written, ruru::kDefaultChunkSize);
    if (again.categories.Count() != whole.categories.Count() || again.tasks.Count() != whole.tasks.Count() ||
        Format(again) != written)
        std::abort();
    return 0;
}
