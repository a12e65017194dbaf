#include "storage/file_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ruru {

FileInput::FileInput(FileInput&& other) noexcept : fd(std::exchange(other.fd, -1)), size(other.size) {}

FileInput& FileInput::operator=(FileInput&& other) noexcept
{
    if (this != &other) {
        if (fd >= 0)
            ::close(fd);
        fd = std::exchange(other.fd, -1);
        size = other.size;
    }
    return *this;
}

FileInput::~FileInput()
{
    if (fd >= 0)
        ::close(fd);
}

namespace {

OpenResult Failure(int error)
{
    return {false, false, std::strerror(error)};
}

} // namespace

OpenResult OpenInput(const std::string& path, MissingFile missing, FileInput& input)
{
    input = FileInput{};
    OpenResult result;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && missing == MissingFile::Create) {
        fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST)
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        else
            result.created = fd >= 0;
    }
    if (fd < 0)
        return Failure(errno);
    input.fd = fd;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return Failure(errno);
    if (S_ISDIR(info.st_mode))
        return Failure(EISDIR);
    input.size = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
    result.ok = true;
    return result;
}

bool ReadAll(const FileInput& input, std::string& bytes)
{
    char chunk[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(input.fd, chunk, sizeof chunk);
        if (count == 0)
            return true;
        if (count < 0 && errno != EINTR)
            return false;
        if (count > 0)
            bytes.append(chunk, static_cast<std::size_t>(count));
    }
}

LineReader MakeFileLineReader(const FileInput& input, std::size_t chunkSize)
{
    LineReader reader;
    // A small file needs no large buffer; one byte more than its size sees the end at once.
    reader.chunkSize = input.size > 0
                           ? std::max<std::size_t>(4096, std::min<std::uint64_t>(chunkSize, input.size + 1))
                           : chunkSize;
    reader.read = [fd = input.fd](char* into, std::size_t capacity) -> std::ptrdiff_t {
        for (;;) {
            const ssize_t count = ::read(fd, into, capacity);
            if (count >= 0 || errno != EINTR)
                return count;
        }
    };
    return reader;
}

} // namespace ruru
