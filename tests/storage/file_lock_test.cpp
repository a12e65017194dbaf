// The lock must be exclusive between open files, and a writer that waited on a file which was
// replaced meanwhile must end up holding the lock on the replacement, or two read-modify-write
// runs could both read the old contents.
#include "storage/file_lock.h"
#include "temp_folder.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace ruru {
namespace {

using test::TempFolder;
using test::WriteBytes;

// Whether another open file could take the lock on `path` right now.
bool LockIsFree(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// Whether a flock request of this process is queued (the kernel lists blocked requests with
// "->", followed by the kind, mode and process id).
bool SomeLockWaiter()
{
    const std::string ours = " " + std::to_string(::getpid()) + " ";
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        if (line.find("-> FLOCK") != std::string::npos && line.find(ours) != std::string::npos)
            return true;
    }
    return false;
}

TEST(FileLock, IsExclusiveUntilReleased)
{
    TempFolder dir;
    const std::string file = dir.File("a.vlr");
    WriteBytes(file, "x");
    FileLock lock;
    ASSERT_TRUE(LockForUpdate(file, lock).ok);
    EXPECT_TRUE(lock.Held());
    EXPECT_FALSE(LockIsFree(file));
    FileLock moved = std::move(lock);
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(LockIsFree(file));
    moved.Release();
    EXPECT_TRUE(LockIsFree(file));
}

TEST(FileLock, AMissingFileIsAFailure)
{
    TempFolder dir;
    FileLock lock;
    const LockResult result = LockForUpdate(dir.File("missing.vlr"), lock);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.message.empty());
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing.vlr")));
}

TEST(FileLock, AWaiterFollowsAFileReplacedByRename)
{
    TempFolder dir;
    const std::string file = dir.File("a.vlr");
    WriteBytes(file, "old");
    FileLock first;
    ASSERT_TRUE(LockForUpdate(file, first).ok);
    struct stat oldFile {};
    ASSERT_EQ(::stat(file.c_str(), &oldFile), 0);

    std::promise<FileLock> handed;
    std::thread waiter([&] {
        FileLock second;
        EXPECT_TRUE(LockForUpdate(file, second).ok);
        handed.set_value(std::move(second));
    });
    // The waiter has opened the old file and queued on it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!SomeLockWaiter() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(SomeLockWaiter()) << "the waiter never queued";

    // What a save does: a new file renamed over the name, then the lock let go.
    WriteBytes(file + ".new", "new");
    std::filesystem::rename(file + ".new", file);
    first.Release();
    FileLock second = handed.get_future().get();
    waiter.join();
    EXPECT_TRUE(second.Held());
    EXPECT_FALSE(LockIsFree(file)) << "the lock must hold on the file the name now points to";
}

} // namespace
} // namespace ruru
