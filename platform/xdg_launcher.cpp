// The production launcher: a detached process started from an argument vector, so no
// shell ever parses a file name. The bytes reach the program as they are; Qt's process
// class would carry them through QString, which cannot hold a name that is not UTF-8.
#include "platform/shell.h"

#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace ruru::platform {

namespace {

struct XdgLauncher final : ShellLauncher {
    void StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingFolder) override
    {
        // Built before the fork: the children make only async-signal-safe calls.
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        const char* folder = workingFolder.empty() ? nullptr : workingFolder.c_str();

        // The middle child ends at once, so the started program is nobody's to reap here.
        const pid_t middle = ::fork();
        if (middle == 0) {
            if (::fork() == 0) {
                ::setsid();
                sigset_t none;
                ::sigemptyset(&none);
                ::sigprocmask(SIG_SETMASK, &none, nullptr);
                ::signal(SIGPIPE, SIG_DFL);
                if (folder == nullptr || ::chdir(folder) == 0)
                    ::execvp(argv[0], argv.data());
                ::_exit(127);
            }
            ::_exit(0);
        }
        // The outcome is not awaited and not reported, as with the desktop's own opener.
        while (middle > 0 && ::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
};

} // namespace

std::unique_ptr<ShellLauncher> CreateXdgLauncher()
{
    return std::make_unique<XdgLauncher>();
}

} // namespace ruru::platform
