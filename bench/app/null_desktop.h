// A desktop that answers nothing, for benchmarks that drive the main window: every message box
// is answered No, every requester gives no name, and nothing is launched.
#pragma once

#include "platform/requesters.h"
#include "platform/shell.h"

#include <string>
#include <string_view>
#include <vector>

namespace ruru::bench {

struct NullRequesters final : platform::Requesters {
    platform::MessageAnswer MessageBox(std::string_view, std::string_view, platform::MessageButtons) override
    {
        return platform::MessageAnswer::No;
    }
    std::string OpenFileRequester(std::string_view, std::string_view, std::string_view) override
    {
        return {};
    }
    std::string SaveFileRequester(std::string_view, std::string_view, std::string_view) override
    {
        return {};
    }
    std::string FolderRequester(std::string_view, std::string_view) override { return {}; }
    std::string TextRequester(std::string_view, std::string_view, std::string_view) override { return {}; }
};

struct NullLauncher final : platform::ShellLauncher {
    void StartDetached(const std::string&, const std::vector<std::string>&, const std::string&) override {}
};

} // namespace ruru::bench
