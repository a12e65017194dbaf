/*
 * Takes an exclusive flock on a file and makes sure it is still the file the name points to.
 * LockForUpdate opens, locks and compares in a loop, then hands the descriptor to the caller's
 * FileLock, which keeps the lock until it is released or destroyed.
 */
#include "storage/file_lock.h"

#include "storage/file_input.h"

#include <cerrno>
#include <cstring>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ruru {

FileLock::FileLock(FileLock&& other) noexcept : fd(std::exchange(other.fd, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept
{
    if (this != &other) {
        Release();
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

FileLock::~FileLock()
{
    Release();
}

void FileLock::Release()
{
    // Closing the only descriptor of the open file drops its flock.
    if (fd >= 0)
        ::close(std::exchange(fd, -1));
}

namespace {

LockResult Failure(int error)
{
    return {false, std::strerror(error)};
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

LockResult LockForUpdate(const std::string& path, FileLock& lock)
{
    // flock ties a lock to the open file, not to the process, so a lock still held here on the
    // same file would make the call below wait for itself.
    lock.Release();
    for (;;) {
        FileInput input;
        if (const OpenResult opened = OpenInput(path, MissingFile::Fail, input); !opened.ok)
            return {false, opened.message};
        const int fd = input.fd;
        // From here on held owns the descriptor, so a return or a new round closes it unless it
        // was moved into lock.
        FileLock held(std::exchange(input.fd, -1));
        int locked = 0;
        do
            locked = ::flock(fd, LOCK_EX);
        while (locked != 0 && errno == EINTR);
        if (locked != 0)
            return Failure(errno);
        // The writer that held the lock may have renamed a new file over the name meanwhile.
        struct stat ours {};
        struct stat named {};
        if (::fstat(fd, &ours) != 0)
            return Failure(errno);
        // If the name is gone or leads to another file, the next round opens it afresh; a missing
        // file then ends the loop as a failure.
        if (::stat(path.c_str(), &named) == 0 && SameFile(ours, named)) {
            lock = std::move(held);
            return {true, {}};
        }
    }
}

} // namespace ruru
