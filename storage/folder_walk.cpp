// Each level keeps its folder open while a subfolder is walked and opens children relative
// to it (openat), so no path is resolved twice. Entries are read straight from the kernel
// (getdents64) into a buffer kept per depth: a DIR stream would add two stats and two fcntls
// per folder, more than the reads themselves for a folder of a hundred files. A stat is spent
// only on the folder's identity and where the entry type does not tell a folder.
#include "storage/folder_walk.h"

#include "storage/file_names.h"
#include "storage/name_set.h"

#include <algorithm>
#include <cstdint>
#include <deque>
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

// As much as glibc's DIR stream reads at once.
constexpr std::size_t kEntryBufferBytes = std::size_t{32} * 1024;

// What one folder depth of the walk reuses from one folder to the next.
struct Level {
    // 8-byte units: the kernel's records are aligned to them.
    std::unique_ptr<std::uint64_t[]> entries = std::make_unique<std::uint64_t[]>(kEntryBufferBytes / 8);
    NameSet names; // the names read so far in this depth's current folder
};

struct FdCloser {
    explicit FdCloser(int open) : fd(open) {}
    FdCloser(const FdCloser&) = delete;
    FdCloser& operator=(const FdCloser&) = delete;
    ~FdCloser() { ::close(fd); }
    int fd;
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

    void ReadEntries(int fd, std::string& folder, bool storable)
    {
        const std::size_t depth = inside.size() - 1;
        if (levels.size() <= depth)
            levels.emplace_back();
        Level& level = levels[depth]; // a deque: deeper levels added meanwhile do not move it
        level.names.Clear();
        auto* const buffer = reinterpret_cast<char*>(level.entries.get());
        while (true) {
            const ssize_t got = ::getdents64(fd, buffer, kEntryBufferBytes);
            if (got <= 0) {
                if (got < 0)
                    Skip(WalkSkip::UnreadableFolder, folder);
                return;
            }
            for (ssize_t at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                at += entry->d_reclen;
                const std::string_view name(entry->d_name);
                if (name == "." || name == ".." || !level.names.Insert(name))
                    continue;
                Tick();
                if (IsFolder(fd, entry->d_type, entry->d_name)) {
                    if (recursive)
                        EnterSubfolder(fd, folder, name, storable);
                } else {
                    ReportFile(folder, name, storable);
                }
            }
        }
    }

    // DT_DIR and DT_REG are taken on trust; links and file systems that do not fill in the
    // type need a stat, and a link counts as the folder it points to.
    static bool IsFolder(int fd, unsigned char type, const char* name)
    {
        if (type == DT_DIR)
            return true;
        if (type != DT_LNK && type != DT_UNKNOWN)
            return false;
        struct stat info {};
        return ::fstatat(fd, name, &info, 0) == 0 && S_ISDIR(info.st_mode);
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
        const FdCloser closer{fd};
        inside.push_back(id);
        ReadEntries(fd, folder, storable);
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
    std::deque<Level> levels;     // one per depth reached so far
    Clock::time_point lastProgress;
    unsigned sinceClockCheck = 0;
};

} // namespace

// Asked of every name a walk meets: a plain byte loop, where find_first_of would look each
// byte up in the set through a library call.
bool HasLineBreak(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; });
}

FolderWalkCounts WalkFolder(std::string root, bool recursive, const FolderWalkHandlers& handlers)
{
    Walker walker(recursive, handlers);
    if (root.empty()) {
        walker.Skip(WalkSkip::UnreadableFolder, root);
        return walker.counts;
    }
    root = WithTrailingSlash(std::move(root));
    const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        walker.Skip(WalkSkip::UnreadableFolder, root);
    else
        walker.Walk(fd, root, !HasLineBreak(root));
    return walker.counts;
}

} // namespace ruru
