// Writers at the same time: fifty `ruru add` runs on one file must all land, and a run must
// wait while another holder (the program's Save) has the file locked.
#include "model/document.h"
#include "storage/file_lock.h"
#include "storage/todo_file.h"
#include "tests/cli/cli_fixture.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <spawn.h>
#include <thread>
#include <unistd.h>

// Runs the real command-line program in child processes and checks what they leave in the list
// file and in their captured output. StartRuru returns once the child is spawned, so runs can
// overlap; a pid it returns goes to ExitCode, which waits for that child and reaps it. One test
// lets fifty children compete for one file and then loads the result. The other holds the file's
// lock in the test process, polls /proc/locks until the child is queued, and only then lets go.
// The children inherit this process's environment through environ.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using ruru::test::CliTest;
using ruru::test::ReadBytes;

// Starts `ruru args...` with standard output to `out`; returns the process id (-1 on failure).
pid_t StartRuru(const std::vector<std::string>& args, const std::string& out)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    // The words must be complete before their addresses go into argv: a later insertion could move
    // the strings and leave dangling pointers.
    std::vector<std::string> words{RURU_CLI};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno, and pid is unspecified after a
    // failure, hence the reset to -1.
    if (posix_spawn(&pid, RURU_CLI, &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Blocks until the child ends. A child killed by a signal gives -1, so a crash can't pass for exit
// code 0.
int ExitCode(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether process `pid` is queued for a flock (the kernel lists blocked requests with "->").
bool WaitsForALock(pid_t pid)
{
    // The spaces keep process 12 from matching a line about process 123.
    const std::string id = " " + std::to_string(pid) + " ";
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        if (line.find("-> FLOCK") != std::string::npos && line.find(id) != std::string::npos)
            return true;
    }
    return false;
}

TEST_F(CliTest, FiftyConcurrentAddsAllLand)
{
    constexpr int kWriters = 50;
    const std::string file = Copy("garden.vlr"); // 4 tasks, counter 4
    std::vector<pid_t> writers;
    // All writers start before the first wait; waiting in this loop would run them one by one.
    for (int i = 0; i < kWriters; ++i) {
        writers.push_back(StartRuru({"add", file, "task " + std::to_string(i), "-c", "Work"},
                                    (dir / ("out" + std::to_string(i))).string()));
        // A pid of -1 must not reach waitpid, which would take it as "any child" and reap another
        // writer.
        ASSERT_GT(writers.back(), 0);
    }
    std::set<std::string> rows;
    for (int i = 0; i < kWriters; ++i) {
        EXPECT_EQ(ExitCode(writers[static_cast<std::size_t>(i)]), 0) << "writer " << i;
        rows.insert(ReadBytes(dir / ("out" + std::to_string(i))));
    }
    EXPECT_EQ(rows.size(), std::size_t{kWriters}) << "each run printed a row of its own";

    ruru::RuruDocument doc;
    ASSERT_EQ(ruru::LoadDocument(doc, file, "/", false, ruru::MissingFile::Fail), ruru::LoadStatus::Loaded);
    ASSERT_EQ(doc.tasks.Count(), std::size_t{4 + kWriters});
    std::set<std::string> texts;
    std::set<std::int32_t> indexes;
    for (std::size_t at = 4; at < doc.tasks.Count(); ++at) {
        texts.insert(doc.tasks[at].text);
        indexes.insert(doc.tasks[at].index);
        EXPECT_EQ(rows.count(std::to_string(at + 1) + "\n"), 1U) << "row " << at + 1;
    }
    EXPECT_EQ(texts.size(), std::size_t{kWriters});
    // Fifty different numbers with lowest 5 and highest 54 leave no room for a gap.
    EXPECT_EQ(indexes.size(), std::size_t{kWriters}) << "every task numbered once";
    EXPECT_EQ(*indexes.begin(), 5);
    EXPECT_EQ(*indexes.rbegin(), 4 + kWriters);
}

TEST_F(CliTest, AChangeWaitsWhileTheFileIsLocked)
{
    const std::string file = Copy("garden.vlr");
    const std::string original = ReadBytes(file);
    ruru::FileLock held;
    ASSERT_TRUE(ruru::LockForUpdate(file, held).ok);
    const pid_t writer = StartRuru({"add", file, "late"}, (dir / "out").string());
    ASSERT_GT(writer, 0);
    // The deadline turns a run that never queues into a failure instead of an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!WaitsForALock(writer) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(WaitsForALock(writer)) << "ruru never queued for the lock";
    EXPECT_EQ(ReadBytes(file), original);

    // The release must come before ExitCode, or both processes would wait for each other.
    held.Release();
    EXPECT_EQ(ExitCode(writer), 0);
    EXPECT_EQ(ReadBytes(dir / "out"), "5\n");
    EXPECT_NE(ReadBytes(file).find("late\r\n"), std::string::npos);
}

} // namespace
