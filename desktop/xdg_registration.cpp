// Each step reports its own failure and never stops the others.
// The cache tools run synchronously with a bound on their time: they are short, and the caller
// expects the registration done when it returns.
#include "desktop/xdg_registration.h"

#include "storage/file_input.h"
#include "storage/safe_write.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace ruru {
namespace {

enum class WriteOutcome { Unchanged, Written, Failed };

constexpr int kToolTimeoutMs = 30'000;

WriteOutcome WriteIfChanged(const std::string& path, const std::string& bytes)
{
    FileInput input;
    std::string current;
    if (OpenInput(path, MissingFile::Fail, input).ok && ReadAll(input, current) && current == bytes)
        return WriteOutcome::Unchanged;
    if (!CreateParentFolders(path))
        return WriteOutcome::Failed;
    const WriteResult result = ReplaceFile(path, [&bytes](const ChunkWrite& write) { return write(bytes); });
    return result.ok ? WriteOutcome::Written : WriteOutcome::Failed;
}

// Copies every file below `from` to the same place below `to`.
WriteOutcome CopyTree(const std::string& from, const std::string& to)
{
    std::error_code error;
    if (!std::filesystem::is_directory(from, error))
        return WriteOutcome::Failed;
    WriteOutcome outcome = WriteOutcome::Unchanged;
    for (auto it = std::filesystem::recursive_directory_iterator(from, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file(error))
            continue;
        FileInput input;
        std::string bytes;
        const std::string source = it->path().string();
        if (!OpenInput(source, MissingFile::Fail, input).ok || !ReadAll(input, bytes))
            return WriteOutcome::Failed;
        const std::string target = to + std::filesystem::relative(it->path(), from, error).string();
        const WriteOutcome copied = error ? WriteOutcome::Failed : WriteIfChanged(target, bytes);
        if (copied == WriteOutcome::Failed)
            return copied;
        if (copied == WriteOutcome::Written)
            outcome = copied;
    }
    return error ? WriteOutcome::Failed : outcome;
}

bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// A missing file reads as empty; false when the file is there but cannot be read.
bool ReadIfPresent(const std::string& path, std::string& bytes)
{
    FileInput input;
    if (OpenInput(path, MissingFile::Fail, input).ok)
        return ReadAll(input, bytes);
    return !Exists(path);
}

// The tool's path on PATH, as a shell's lookup finds it; empty when it is not installed. Without
// PATH the C library's default search path stands in.
std::string FindExecutable(const std::string& name)
{
    std::string path;
    if (const char* variable = std::getenv("PATH"); variable != nullptr) {
        path = variable;
    } else {
        path.resize(::confstr(_CS_PATH, nullptr, 0));
        if (!path.empty())
            path.resize(::confstr(_CS_PATH, path.data(), path.size()) - 1);
    }
    for (std::size_t begin = 0; begin <= path.size();) {
        std::size_t end = path.find(':', begin);
        if (end == std::string::npos)
            end = path.size();
        if (end > begin) {
            const std::string candidate = path.substr(begin, end - begin) + '/' + name;
            struct stat status {};
            if (::stat(candidate.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        }
        begin = end + 1;
    }
    return {};
}

// Waits for the child at most `timeoutMs`; one that takes longer is killed. Either way the
// child is reaped. True when it exited with status 0.
bool WaitForExit(pid_t child, int timeoutMs)
{
    // Called directly: Debian 12's <sys/pidfd.h> declares pidfd_open without C linkage. A kernel
    // without it (before 5.3) leaves the wait below without a bound.
    if (const auto exitWatch = static_cast<int>(::syscall(SYS_pidfd_open, child, 0)); exitWatch >= 0) {
        pollfd ready{exitWatch, POLLIN, 0};
        int polled = 0;
        while ((polled = ::poll(&ready, 1, timeoutMs)) < 0 && errno == EINTR) {
        }
        ::close(exitWatch);
        if (polled == 0)
            ::kill(child, SIGKILL);
    }
    int status = 0;
    pid_t reaped = 0;
    while ((reaped = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
    }
    return reaped == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs a cache tool on a folder, silenced, with the program's environment. True when it is not
// installed (nothing to refresh) or finished with status 0.
bool RunCacheTool(const char* tool, const std::string& folder)
{
    const std::string program = FindExecutable(tool);
    if (program.empty())
        return true;
    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return false;
    std::string argument0 = program;
    std::string argument1 = folder;
    char* const arguments[] = {argument0.data(), argument1.data(), nullptr};
    pid_t child = 0;
    const bool spawned =
        ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0) == 0 &&
        ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0) == 0 &&
        ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO) == 0 &&
        ::posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ) == 0;
    ::posix_spawn_file_actions_destroy(&actions);
    return spawned && WaitForExit(child, kToolTimeoutMs);
}

struct Steps {
    std::vector<std::string> failed;
    void Fail(std::string what) { failed.push_back(std::move(what)); }
    // `changed` tells whether the file was rewritten.
    void Write(const std::string& what, const std::string& path, const std::string& bytes, bool& changed)
    {
        const WriteOutcome outcome = WriteIfChanged(path, bytes);
        changed = outcome == WriteOutcome::Written;
        if (outcome == WriteOutcome::Failed)
            Fail(what + ": cannot write " + path);
    }
};

} // namespace

std::vector<std::string> RegisterXdgFileType(const XdgFileType& type, const UserFolders& folders,
                                             const std::string& iconTheme)
{
    Steps steps;
    if (folders.dataHome.empty() || folders.configHome.empty()) {
        steps.Fail("the user's data and config folders are unknown");
        return steps.failed;
    }
    const std::string mimeFolder = folders.dataHome + "mime/";
    const std::string applications = folders.dataHome + "applications/";

    const std::string packagePath = mimeFolder + "packages/" + type.name + ".xml";
    const std::string entryPath = applications + type.DesktopId();

    bool mimeChanged = false;
    steps.Write("mime package", packagePath, MimePackageText(type), mimeChanged);

    if (CopyTree(iconTheme, folders.dataHome + "icons/") == WriteOutcome::Failed)
        steps.Fail("icons: cannot copy " + iconTheme);

    bool entryChanged = false;
    if (const std::optional<std::string> entry = DesktopEntryText(type))
        steps.Write("desktop entry", entryPath, *entry, entryChanged);
    else
        steps.Fail("desktop entry: the program path cannot be written in one: " + type.programPath);

    // The user's other defaults live in the same file: one that exists but cannot be read is
    // left alone rather than replaced by ours alone.
    const std::string listPath = folders.configHome + "mimeapps.list";
    std::string list;
    if (!ReadIfPresent(listPath, list)) {
        steps.Fail("default application: cannot read " + listPath);
    } else {
        bool listChanged = false;
        steps.Write("default application", listPath,
                    WithDefaultApplication(list, type.mimeType, type.DesktopId()), listChanged);
    }

    // A cache is rebuilt after a change, or when it is missing beside our file.
    const auto stale = [](bool changed, const std::string& file, const std::string& cache) {
        return changed || (Exists(file) && !Exists(cache));
    };
    if (stale(mimeChanged, packagePath, mimeFolder + "mime.cache") &&
        !RunCacheTool("update-mime-database", mimeFolder))
        steps.Fail("update-mime-database failed on " + mimeFolder);
    if (stale(entryChanged, entryPath, applications + "mimeinfo.cache") &&
        !RunCacheTool("update-desktop-database", applications))
        steps.Fail("update-desktop-database failed on " + applications);
    return steps.failed;
}

} // namespace ruru
