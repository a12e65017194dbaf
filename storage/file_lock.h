// An advisory lock (flock) on a to-do file for one read-modify-write, so two writers that both
// take it cannot lose each other's change. A save replaces the file by renaming a new one over
// it, and a lock on the replaced file guards nothing, so the lock is taken again until it
// holds on the file the name points to.
#pragma once

#include <string>

namespace ruru {

struct LockResult {
    bool ok = false;
    std::string message; // why not (the system's error text), for the user
};

// Holds the lock while alive; moving hands it on.
class FileLock {
public:
    FileLock() = default;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    ~FileLock();

    bool Held() const { return fd >= 0; }
    void Release();

private:
    explicit FileLock(int descriptor) : fd(descriptor) {}
    friend LockResult LockForUpdate(const std::string& path, FileLock& lock);

    int fd = -1;
};

// Waits until this process holds the exclusive lock on the existing file `path`. A missing
// file, one that cannot be opened for reading, or anything but a regular file is a failure.
LockResult LockForUpdate(const std::string& path, FileLock& lock);

} // namespace ruru
