/*
 * Measures size and CRC-32 while a file's bytes stream through a reader, and compares them with an
 * earlier stamp. CountReads has to wrap the reader before its first read; ReadRest then pulls what
 * is left through that same wrapper.
 */
#include "storage/file_stamp.h"

#include "storage/file_input.h"

#include <cerrno>
#include <sys/stat.h>
#include <vector>
#include <zlib.h>

namespace ruru {

void StampCounter::Add(std::string_view bytes)
{
    size += bytes.size();
    // Feeding the last result back in makes the checksum independent of how the bytes are split
    // into chunks.
    checksum = static_cast<std::uint32_t>(
        crc32_z(checksum, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

void CountReads(LineReader& reader, StampCounter& counter)
{
    reader.read = [inner = std::move(reader.read), &counter](char* into, std::size_t capacity) {
        const std::ptrdiff_t count = inner(into, capacity);
        if (count > 0)
            counter.Add(std::string_view(into, static_cast<std::size_t>(count)));
        return count;
    };
}

bool ReadRest(LineReader& reader)
{
    if (reader.failed)
        return false;
    if (reader.exhausted)
        return true;
    std::vector<char> chunk(reader.chunkSize);
    for (;;) {
        const std::ptrdiff_t count = reader.read(chunk.data(), chunk.size());
        if (count == 0)
            return true;
        if (count < 0)
            return false;
    }
}

bool FileChangedSince(const FileStamp& stamp)
{
    if (!stamp.Known())
        return false;
    struct stat info {};
    // Only ENOENT counts as gone; after another error the open below decides.
    if (::stat(stamp.path.c_str(), &info) != 0 && errno == ENOENT)
        return false;
    FileInput input;
    if (!OpenInput(stamp.path, MissingFile::Fail, input).ok)
        return true;
    if (input.size != stamp.size)
        return true;
    StampCounter counter;
    LineReader reader = MakeFileLineReader(input);
    CountReads(reader, counter);
    if (!ReadRest(reader))
        return true;
    // The size is compared again because the file can grow or shrink while it is read.
    return counter.size != stamp.size || counter.checksum != stamp.checksum;
}

} // namespace ruru
