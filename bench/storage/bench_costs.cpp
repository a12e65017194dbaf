/*
 * Takes the wall time, CPU time and peak memory of a program run as a child process, and the CPU
 * time of this process. RunQuietly forks, executes and reaps the program; CheapestRun repeats it
 * through Cheapest and turns a failure in any run into kFailed costs. ScratchFolder ties a
 * temporary folder to the life of an object.
 */
#include "bench/storage/bench_costs.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ruru::bench {

double CpuSeconds(const rusage& usage)
{
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double OwnCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return CpuSeconds(usage);
}

long RunQuietly(const std::vector<std::string>& args, Cost* cost)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    // A child that could not start, exited non-zero (127 when execv fails) or died by a signal
    // gives -1 and leaves *cost untouched.
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1;
    if (cost != nullptr)
        *cost = {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                 CpuSeconds(usage)};
    return usage.ru_maxrss * 1024L;
}

Cost Cheapest(const std::function<Cost()>& work, int repeats)
{
    Cost best{kFailed, kFailed};
    for (int i = 0; i < repeats; ++i) {
        const Cost cost = work();
        best.wall = std::min(best.wall, cost.wall);
        best.cpu = std::min(best.cpu, cost.cpu);
    }
    return best;
}

Cost CheapestRun(const std::vector<std::string>& args)
{
    bool failed = false;
    const Cost best = Cheapest(
        [&] {
            Cost cost;
            // The call stands before failed so that it runs each time. A failed run leaves cost at
            // zero, which Cheapest would pick as best, hence the flag.
            failed = RunQuietly(args, &cost) < 0 || failed;
            return cost;
        },
        5);
    return failed ? Cost{kFailed, kFailed} : best;
}

ScratchFolder::ScratchFolder()
{
    // mkdtemp writes the final name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/ruru-bench-XXXXXX";
    if (::mkdtemp(pattern) != nullptr)
        path = pattern;
}

ScratchFolder::~ScratchFolder()
{
    std::error_code ignored;
    if (!path.empty())
        std::filesystem::remove_all(path, ignored);
}

} // namespace ruru::bench
