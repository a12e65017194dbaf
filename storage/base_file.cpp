#include "storage/base_file.h"

#include "storage/todo_format.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace ruru {

void KeepBaseFile(const FileStamp& stamp, BaseFile& base)
{
    base = BaseFile{};
    if (!stamp.Known() || !OpenInput(stamp.path, MissingFile::Fail, base.input).ok) {
        base.input = FileInput{};
        return;
    }
    base.stamp = stamp;
}

bool ReadBaseFile(const BaseFile& base, RuruDocument& doc)
{
    ClearDocument(doc);
    if (base.input.fd < 0)
        return false;
    // Positioned reads: the descriptor is shared by every read of the base and stays at 0.
    LineReader reader;
    reader.chunkSize =
        std::max<std::size_t>(4096, std::min<std::uint64_t>(kDefaultChunkSize, base.stamp.size + 1));
    reader.read = [fd = base.input.fd, offset = off_t{0}](char* into, std::size_t capacity) mutable {
        for (;;) {
            const ssize_t count = ::pread(fd, into, capacity, offset);
            if (count >= 0) {
                offset += count;
                return static_cast<std::ptrdiff_t>(count);
            }
            if (errno != EINTR)
                return std::ptrdiff_t{-1};
        }
    };
    StampCounter counter;
    CountReads(reader, counter);
    if (!ParseTodo(reader, doc, base.stamp.size) || !ReadRest(reader))
        return false;
    return counter.size == base.stamp.size && counter.checksum == base.stamp.checksum;
}

} // namespace ruru
