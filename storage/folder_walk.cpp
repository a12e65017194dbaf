// Each level keeps its directory stream open while a subfolder is walked and opens children
// relative to it (openat), so no path is resolved twice and the walk costs little more than
// the directory reads themselves; a stat is spent only where readdir cannot tell the type.
#include "storage/folder_walk.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ruru {

namespace {

// How many entries pass between two looks at the clock.
constexpr unsigned kEntriesPerClockCheck = 64;

struct FolderId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FolderId&) const = default;
};

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

class Walker {
public:
    Walker(bool recursiveWalk, const FolderWalkHandlers& walkHandlers)
        : recursive(recursiveWalk), handlers(walkHandlers), lastProgress(Clock::now())
    {
    }

    // Takes ownership of fd, an open folder whose path is `folder`.
    void Walk(int fd, std::string& folder, bool storable)
    {
        FolderId id;
        if (!Identify(fd, id)) {
            ::close(fd);
            Skip(WalkSkip::UnreadableFolder, folder);
            return;
        }
        Walk(fd, id, folder, storable);
    }

    void Skip(WalkSkip why, const std::string& path)
    {
        switch (why) {
        case WalkSkip::LineBreakFile:
            ++counts.lineBreakFiles;
            break;
        case WalkSkip::LineBreakFolder:
            ++counts.lineBreakFolders;
            break;
        case WalkSkip::LinkLoop:
            ++counts.linkLoops;
            break;
        case WalkSkip::UnreadableFolder:
            ++counts.unreadableFolders;
            break;
        }
        if (handlers.skipped)
            handlers.skipped(why, path);
    }

    FolderWalkCounts counts;

private:
    using Clock = std::chrono::steady_clock;

    void ReadEntries(DIR& dir, std::string& folder, bool storable)
    {
        const int fd = ::dirfd(&dir);
        while (true) {
            errno = 0;
            const dirent* entry = ::readdir(&dir);
            if (entry == nullptr) {
                if (errno != 0)
                    Skip(WalkSkip::UnreadableFolder, folder);
                return;
            }
            const std::string_view name(entry->d_name);
            if (name == "." || name == "..")
                continue;
            Tick();
            if (IsFolder(fd, *entry)) {
                if (recursive)
                    EnterSubfolder(fd, folder, name, storable);
            } else {
                ReportFile(folder, name, storable);
            }
        }
    }

    // DT_DIR and DT_REG are taken on trust; links and file systems that do not fill in the
    // type need a stat, and a link counts as the folder it points to.
    static bool IsFolder(int fd, const dirent& entry)
    {
        if (entry.d_type == DT_DIR)
            return true;
        if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
            return false;
        struct stat info {};
        return ::fstatat(fd, entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }

    void ReportFile(const std::string& folder, std::string_view name, bool storable)
    {
        if (!storable || HasLineBreak(name)) {
            Skip(WalkSkip::LineBreakFile, folder + std::string(name));
            return;
        }
        ++counts.files;
        if (handlers.file)
            handlers.file(folder, name);
    }

    void EnterSubfolder(int parentFd, std::string& folder, std::string_view name, bool parentStorable)
    {
        const std::size_t parentLength = folder.size();
        folder.append(name).push_back('/');
        const bool storable = parentStorable && !HasLineBreak(name);
        const int fd = ::openat(parentFd, std::string(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        FolderId id;
        const bool identified = fd >= 0 && Identify(fd, id);
        if (identified && std::find(inside.begin(), inside.end(), id) != inside.end()) {
            ::close(fd);
            Skip(WalkSkip::LinkLoop, folder);
        } else {
            if (!storable) {
                if (parentStorable)
                    Skip(WalkSkip::LineBreakFolder, folder);
            } else {
                ++counts.folders;
                if (handlers.folder)
                    handlers.folder(folder);
            }
            if (!identified) {
                if (fd >= 0)
                    ::close(fd);
                Skip(WalkSkip::UnreadableFolder, folder);
            } else {
                Walk(fd, id, folder, storable);
            }
        }
        folder.resize(parentLength);
    }

    static bool Identify(int fd, FolderId& id)
    {
        struct stat info {};
        if (::fstat(fd, &info) != 0)
            return false;
        id = FolderId{info.st_dev, info.st_ino};
        return true;
    }

    // Takes ownership of fd, the open folder `id` whose path is `folder`.
    void Walk(int fd, const FolderId& id, std::string& folder, bool storable)
    {
        const std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd));
        if (!dir) {
            ::close(fd);
            Skip(WalkSkip::UnreadableFolder, folder);
            return;
        }
        inside.push_back(id);
        ReadEntries(*dir, folder, storable);
        inside.pop_back();
    }

    void Tick()
    {
        if (!handlers.progress || ++sinceClockCheck < kEntriesPerClockCheck)
            return;
        sinceClockCheck = 0;
        const Clock::time_point now = Clock::now();
        if (now - lastProgress < handlers.progressInterval)
            return;
        lastProgress = now;
        handlers.progress(counts.files);
    }

    bool recursive;
    const FolderWalkHandlers& handlers;
    std::vector<FolderId> inside; // the folders on the current path, the root first
    Clock::time_point lastProgress;
    unsigned sinceClockCheck = 0;
};

} // namespace

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

FolderWalkCounts WalkFolder(std::string root, bool recursive, const FolderWalkHandlers& handlers)
{
    Walker walker(recursive, handlers);
    if (root.empty()) {
        walker.Skip(WalkSkip::UnreadableFolder, root);
        return walker.counts;
    }
    if (root.back() != '/')
        root.push_back('/');
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        walker.Skip(WalkSkip::UnreadableFolder, root);
    else
        walker.Walk(fd, root, !HasLineBreak(root));
    return walker.counts;
}

} // namespace ruru
