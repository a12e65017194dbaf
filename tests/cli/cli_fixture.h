// Runs the built `ruru` binary in a fresh folder per test and collects its exit code, output
// and messages.
#pragma once

#include "tests/storage/temp_folder.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace ruru::test {

namespace fs = std::filesystem;

struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

inline std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

inline std::string FixturePath(const std::string& fixture)
{
    return (fs::path(RURU_CLI_FIXTURES) / fixture).string();
}

struct CliTest : testing::Test {
    fs::path dir;

    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "ruru-cli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // A private copy of a fixture, which a command may change.
    std::string Copy(const std::string& fixture, const std::string& as = "")
    {
        const fs::path target = dir / (as.empty() ? fixture : as);
        fs::copy_file(FixturePath(fixture), target, fs::copy_options::overwrite_existing);
        return target.string();
    }

    // prefix: shell commands run before the tool in the same shell (limits, traps).
    RunResult Ruru(const std::vector<std::string>& args, const std::string& prefix = "")
    {
        std::string command = prefix + "exec " + Quoted(RURU_CLI);
        for (const std::string& arg : args)
            command += " " + Quoted(arg);
        command += " >" + Quoted((dir / "out").string()) + " 2>" + Quoted((dir / "err").string());
        const int status = std::system(("cd " + Quoted(dir.string()) + " && " + command).c_str());
        RunResult run;
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = ReadBytes(dir / "out");
        run.err = ReadBytes(dir / "err");
        fs::remove(dir / "out");
        fs::remove(dir / "err");
        return run;
    }
};

// A failure message is exactly one line.
inline bool OneLine(const std::string& message)
{
    return !message.empty() && message.find('\n') == message.size() - 1;
}

} // namespace ruru::test
