/*
 * Wraps a reader's read function so that the bytes a parse consumes are also kept, and later
 * parses those kept bytes again to rebuild the base document.
 */
#include "storage/base_file.h"

#include "storage/todo_format.h"

namespace ruru {

void KeepReads(LineReader& reader, BaseFile& base, std::uint64_t sizeHint)
{
    base.bytes = std::make_unique<LargePageBuffer>();
    base.bytes->Reserve(sizeHint);
    reader.read = [inner = std::move(reader.read), &base](char* into, std::size_t capacity) {
        const std::ptrdiff_t count = inner(into, capacity);
        if (count > 0)
            base.bytes->Append(std::string_view(into, static_cast<std::size_t>(count)));
        // The count goes back unchanged, so the end (0) and an error (negative) still reach the
        // caller.
        return count;
    };
}

bool ReadBaseFile(const BaseFile& base, RuruDocument& doc)
{
    ClearDocument(doc);
    if (!base.Kept())
        return false;
    const std::string_view bytes = base.bytes->View();
    LineReader reader = MakeMemoryLineReader(bytes);
    return ParseTodo(reader, doc, bytes.size());
}

} // namespace ruru
