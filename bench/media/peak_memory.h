// Peak memory of one piece of work, measured in a forked child so that memory the parent
// freed earlier (and keeps for reuse) cannot hide it: the child resets its high-water mark,
// does the work and reports how far the mark rose above where it started.
#pragma once

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace ruru::bench {

inline long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return -1;
}

// The child's peak growth in bytes divided by what `work` returns (the bytes it set out to
// hold, such as a picture's pixels); -1 when the child could not report.
inline double PeakPerHeldByte(const std::function<long()>& work)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = StatusKilobytes("VmRSS:");
        const long held = work();
        const double peak = static_cast<double>(StatusKilobytes("VmHWM:") - before) * 1024.0;
        const double result[2] = {peak, static_cast<double>(held)};
        [[maybe_unused]] const auto written = write(channel[1], result, sizeof result);
        _exit(0);
    }
    close(channel[1]);
    double result[2] = {-1, 0};
    const auto got = read(channel[0], result, sizeof result);
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return got == sizeof result && result[1] > 0 ? result[0] / result[1] : -1;
}

} // namespace ruru::bench
