// The production launcher: a program started from an argument vector, so no shell ever parses
// a file name. The bytes reach the program as they are; Qt's process class would carry them
// through QString, which cannot hold a name that is not UTF-8.
//
// The window must not wait for the opener, which on some desktops runs as long as the program
// it opens. So a small waiter process starts it, waits for it and writes how it ended into a
// pipe that Qt's loop watches; the waiter then ends and is reaped here. The started program
// runs in a session of its own and is the waiter's, never ours, to reap.
#include "platform/gui.h"
#include "platform/shell.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <list>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace ruru::platform {

namespace {

// What the waiter writes: one record per fact, read whole once the pipe is closed. The first
// two come with errno, the last with the wait status.
enum Fact : int { kNoFolder = 1, kNotStarted = 2, kEnded = 3 };
struct Record {
    int fact = 0;
    int value = 0;
};
constexpr int kReportFd = 3; // the pipe in the waiter and the started program's first moments

void Report(int fact, int value)
{
    const Record record{fact, value};
    [[maybe_unused]] const ssize_t written = ::write(kReportFd, &record, sizeof record);
}

// Runs in the waiter, a fork of a process with threads: async-signal-safe calls only.
[[noreturn]] void RunWaiter(int reportFd, char* const* argv, const char* folder)
{
    // An inherited handler could reap the program before the wait below.
    ::signal(SIGCHLD, SIG_DFL);
    // Only the pipe stays open: the waiter and the program may outlive this process, and must
    // not hold its files (a lock, a watch) open meanwhile. The program loses the pipe at exec.
    if (::dup2(reportFd, kReportFd) < 0 || ::fcntl(kReportFd, F_SETFD, FD_CLOEXEC) != 0)
        ::_exit(1);
    ::close_range(kReportFd + 1, ~0U, 0);
    const pid_t program = ::fork();
    if (program == 0) {
        ::setsid();
        sigset_t none;
        ::sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        if (folder != nullptr && ::chdir(folder) != 0) {
            Report(kNoFolder, errno);
            ::_exit(127);
        }
        ::execvp(argv[0], argv);
        Report(kNotStarted, errno);
        ::_exit(127);
    }
    if (program < 0) {
        Report(kNotStarted, errno);
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(program, &status, 0) < 0) {
        if (errno != EINTR)
            ::_exit(0);
    }
    Report(kEnded, status);
    ::_exit(0);
}

// A failure in the records, or none: a start that failed outweighs the exit it caused.
bool ReadFailure(const std::string& bytes, LaunchFailure& failure)
{
    bool ended = false;
    for (std::size_t at = 0; at + sizeof(Record) <= bytes.size(); at += sizeof(Record)) {
        Record record;
        bytes.copy(reinterpret_cast<char*>(&record), sizeof record, at);
        if (record.fact == kNoFolder) {
            failure.folderError = record.value;
            return true;
        }
        if (record.fact == kNotStarted) {
            failure.startError = record.value;
            return true;
        }
        if (record.fact == kEnded) {
            ended = true;
            if (WIFEXITED(record.value))
                failure.exitStatus = WEXITSTATUS(record.value);
            else if (WIFSIGNALED(record.value))
                failure.signal = WTERMSIG(record.value);
        }
    }
    return ended && (failure.exitStatus != 0 || failure.signal != 0);
}

class XdgLauncher final : public ShellLauncher {
public:
    explicit XdgLauncher(Gui& owner) : gui(owner) {}

    ~XdgLauncher() override
    {
        // A waiter still running ends on its own when it finds the pipe closed.
        for (Launch& launch : launches)
            Close(launch, WNOHANG);
    }

    XdgLauncher(const XdgLauncher&) = delete;
    XdgLauncher& operator=(const XdgLauncher&) = delete;

    void StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingFolder) override
    {
        DropEnded();
        std::vector<std::string> command{program};
        command.insert(command.end(), arguments.begin(), arguments.end());
        // Built before the fork: the waiter makes only async-signal-safe calls.
        std::vector<std::string> words = command;
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        const char* folder = workingFolder.empty() ? nullptr : workingFolder.c_str();

        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
            Fail({std::move(command), errno});
            return;
        }
        const pid_t waiter = ::fork();
        if (waiter == 0)
            RunWaiter(pipe[1], argv.data(), folder);
        const int forkError = errno;
        ::close(pipe[1]);
        if (waiter < 0) {
            ::close(pipe[0]);
            Fail({std::move(command), forkError});
            return;
        }
        Launch& launch = launches.emplace_back();
        launch.command = std::move(command);
        launch.waiter = waiter;
        launch.fd = pipe[0];
        launch.notifier = std::make_unique<QSocketNotifier>(pipe[0], QSocketNotifier::Read);
        QObject::connect(launch.notifier.get(), &QSocketNotifier::activated, launch.notifier.get(),
                         [this, &launch] { Read(launch); });
    }

    std::vector<LaunchFailure> TakeFailures() override
    {
        DropEnded();
        return std::exchange(failures, {});
    }

private:
    struct Launch {
        std::vector<std::string> command;
        pid_t waiter = -1;
        int fd = -1; // -1 once the waiter has ended
        std::unique_ptr<QSocketNotifier> notifier;
        std::string report;
    };

    void Read(Launch& launch)
    {
        char buffer[64];
        for (;;) {
            const ssize_t got = ::read(launch.fd, buffer, sizeof buffer);
            if (got > 0) {
                launch.report.append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0 && errno == EAGAIN)
                return;
            break; // the waiter has closed the pipe as it ended
        }
        Close(launch, 0);
        LaunchFailure failure{launch.command};
        if (ReadFailure(launch.report, failure))
            Fail(std::move(failure));
    }

    // Stops watching and reaps the waiter (waitOptions WNOHANG: only if it has ended). The
    // notifier is deleted later, out of its own signal.
    static void Close(Launch& launch, int waitOptions)
    {
        if (launch.fd < 0)
            return;
        launch.notifier->setEnabled(false);
        ::close(launch.fd);
        launch.fd = -1;
        while (::waitpid(launch.waiter, nullptr, waitOptions) < 0 && errno == EINTR) {
        }
    }

    void DropEnded()
    {
        launches.remove_if([](const Launch& launch) { return launch.fd < 0; });
    }

    void Fail(LaunchFailure failure)
    {
        failures.push_back(std::move(failure));
        PostEvent(gui, Event{-1, EventKind::LaunchFailed, 0, 0});
    }

    Gui& gui;
    std::list<Launch> launches; // a list: each notifier's handler holds its launch by reference
    std::vector<LaunchFailure> failures;
};

} // namespace

std::unique_ptr<ShellLauncher> CreateXdgLauncher(Gui& gui)
{
    return std::make_unique<XdgLauncher>(gui);
}

} // namespace ruru::platform
