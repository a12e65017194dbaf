// Folder trees for the import tests, written from a list of relative paths, and a folder
// made unreadable for as long as a test needs it.
#pragma once

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <utility>

namespace ruru::test {

// Each path is relative to `root`; one ending with '/' is a folder, any other a file whose
// content is its own path. Missing parent folders are made.
inline void MakeTree(const std::filesystem::path& root, std::initializer_list<std::string> paths)
{
    for (const std::string& path : paths) {
        if (path.ends_with('/')) {
            std::filesystem::create_directories(root / path);
            continue;
        }
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path, std::ios::binary) << path;
    }
}

// Takes every permission from a folder while it lives and gives them back afterwards, so the
// temporary tree can be removed. A process that reads the folder all the same (root, or a
// capability that overrides permission bits) cannot make it unreadable: Made() is then false.
class UnreadableFolder {
public:
    explicit UnreadableFolder(std::filesystem::path folder) : path(std::move(folder))
    {
        std::filesystem::permissions(path, std::filesystem::perms::none);
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
        made = fd < 0;
        if (fd >= 0)
            ::close(fd);
    }
    ~UnreadableFolder() { std::filesystem::permissions(path, std::filesystem::perms::owner_all); }
    UnreadableFolder(const UnreadableFolder&) = delete;
    UnreadableFolder& operator=(const UnreadableFolder&) = delete;
    bool Made() const { return made; }

private:
    std::filesystem::path path;
    bool made = false;
};

} // namespace ruru::test
