/*
 * Opens a regular file for reading and hands out its bytes, whole through ReadAll or in chunks
 * through a LineReader. The checks after opening look at the descriptor and not at the name, so
 * they hold for the very file that is read. FileInput owns that descriptor and closes it.
 */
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
    // Without this test a self-move would close the descriptor and keep its number.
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

OpenResult Failure(std::string why)
{
    return {false, false, std::move(why)};
}

// Why a file of this st_mode is not read, for the user; empty for a regular file.
std::string NotARegularFile(mode_t mode)
{
    if (S_ISREG(mode))
        return {};
    if (S_ISDIR(mode))
        return std::strerror(EISDIR);
    if (S_ISFIFO(mode))
        return "a named pipe, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device, not a regular file";
    return "not a regular file";
}

} // namespace

OpenResult OpenInput(const std::string& path, MissingFile missing, FileInput& input, Links links)
{
    // Closes whatever input still held. It stays empty on each failure below, because opened is
    // moved in only at the end.
    input = FileInput{};
    OpenResult result;
    // Without a writer a named pipe would hold a blocking open until one came.
    const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | (links == Links::Refuse ? O_NOFOLLOW : 0);
    FileInput opened;
    opened.fd = ::open(path.c_str(), flags);
    if (opened.fd < 0 && errno == ENOENT && missing == MissingFile::Create) {
        // O_EXCL makes this fail if another process created the file since the first open; that
        // file is then opened as it is, and created stays false.
        opened.fd = ::open(path.c_str(), flags | O_CREAT | O_EXCL, 0666);
        if (opened.fd < 0 && errno == EEXIST)
            opened.fd = ::open(path.c_str(), flags);
        else
            result.created = opened.fd >= 0;
    }
    if (opened.fd < 0)
        return Failure(links == Links::Refuse && errno == ELOOP ? "a symbolic link, which is not followed"
                                                                : std::strerror(errno));
    struct stat info {};
    if (::fstat(opened.fd, &info) != 0)
        return Failure(std::strerror(errno));
    if (std::string why = NotARegularFile(info.st_mode); !why.empty())
        return Failure(std::move(why));
    // O_NONBLOCK was needed for the open alone. It is taken off with the other status flags kept,
    // so reads run in ordinary blocking mode.
    const int status = ::fcntl(opened.fd, F_GETFL);
    if (status < 0 || ::fcntl(opened.fd, F_SETFL, status & ~O_NONBLOCK) != 0)
        return Failure(std::strerror(errno));
    opened.size = static_cast<std::uint64_t>(info.st_size);
    input = std::move(opened);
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
        // A read interrupted by a signal (EINTR) passes both tests and is tried again.
        if (count < 0 && errno != EINTR)
            return false;
        if (count > 0)
            bytes.append(chunk, static_cast<std::size_t>(count));
    }
}

LineReader MakeFileLineReader(const FileInput& input, std::size_t chunkSize)
{
    // With a chunkSize of 65536, a file of 100 bytes gets 4096, one of 10000 gets 10001 and one of
    // 1000000 gets 65536.
    LineReader reader;
    // A small file needs no large buffer; one byte more than its size sees the end at once.
    reader.chunkSize = input.size > 0
                           ? std::max<std::size_t>(4096, std::min<std::uint64_t>(chunkSize, input.size + 1))
                           : chunkSize;
    // Captures the descriptor's number, not its ownership: once the owner closes it, the number
    // may stand for another file.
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
