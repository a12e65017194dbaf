// What a benchmarked step costs, wall and CPU time apart (the machine is shared, so wall time
// scatters), and the helpers the benchmarks take it with: a program run as a process of its
// own, the cheapest of several runs, and a scratch folder.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace ruru::bench {

inline constexpr double kFailed = 1e30; // the cost of a run that failed

struct Cost {
    double wall = 0; // seconds
    double cpu = 0;  // seconds of user + system time, every thread
};

double CpuSeconds(const rusage& usage);
// This process's CPU time so far.
double OwnCpuSeconds();

// Runs a program with stdout to /dev/null; returns its peak resident set in bytes (-1 when it
// failed) and its cost.
long RunQuietly(const std::vector<std::string>& args, Cost* cost = nullptr);

// The cheapest of `repeats` runs, wall and CPU time taken separately.
Cost Cheapest(const std::function<Cost()>& work, int repeats);
// The cheapest of five runs of a program; kFailed when a run failed.
Cost CheapestRun(const std::vector<std::string>& args);

// A fresh folder under /tmp, removed with everything in it at the end; an empty path when it
// could not be made.
struct ScratchFolder {
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path path;
};

} // namespace ruru::bench
