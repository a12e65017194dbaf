// A named pipe for code that must never wait on one. Should a reader still hang in open() at
// the deadline, the guard opens the pipe for writing, which lets that open return, and says so:
// the test then fails instead of hanging.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace ruru::test {

class PipeGuard {
public:
    explicit PipeGuard(std::string pipePath, std::chrono::milliseconds deadline = std::chrono::seconds(5))
        : path(std::move(pipePath)), made(::mkfifo(path.c_str(), 0600) == 0)
    {
        watcher = std::thread([this, deadline] {
            std::unique_lock lock(mutex);
            if (stopped.wait_for(lock, deadline, [this] { return stop; }))
                return;
            // From then on every open that waits is let through (the code may open it again).
            while (!stopped.wait_for(lock, std::chrono::milliseconds(50), [this] { return stop; })) {
                const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    freed = true;
                    ::close(fd);
                }
            }
        });
    }
    PipeGuard(const PipeGuard&) = delete;
    PipeGuard& operator=(const PipeGuard&) = delete;
    ~PipeGuard()
    {
        {
            const std::lock_guard lock(mutex);
            stop = true;
        }
        stopped.notify_all();
        watcher.join();
    }

    // Moves the pipe to `to` (over a file there), where the guard follows it.
    bool MoveTo(const std::string& to)
    {
        const std::lock_guard lock(mutex);
        if (std::rename(path.c_str(), to.c_str()) != 0)
            return false;
        path = to;
        return true;
    }

    bool Made() const { return made; }
    std::string Path() const
    {
        const std::lock_guard lock(mutex);
        return path;
    }
    // Whether some reader had to be let out of its open().
    bool Freed() const { return freed; }

private:
    std::string path;
    const bool made;
    std::atomic<bool> freed = false;
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stop = false;
    std::thread watcher;
};

} // namespace ruru::test
