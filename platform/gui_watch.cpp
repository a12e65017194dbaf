// WatchFolder over inotify. The folder rather than the file is watched: savers replace a file
// by renaming a new one over it, which ends a watch on the old file but shows in its folder.
// Writes in place show there too, as changes of an entry. A folder deleted and made again
// (a sync engine, `git checkout`) is a new folder: the folder above tells when it is back.
#include "platform/folder_watcher.h"
#include "platform/gui_state.h"

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <sys/inotify.h>
#include <unistd.h>

namespace ruru::platform {

namespace {

constexpr std::uint32_t kEntryChanges =
    IN_CREATE | IN_CLOSE_WRITE | IN_MODIFY | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE | IN_ATTRIB;
// The watched folder itself going away ends the watch.
constexpr std::uint32_t kWatchEnded = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;
constexpr std::uint32_t kFolderMask = kEntryChanges | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// Above a missing folder: an entry made or moved in may be the way back down to it.
constexpr std::uint32_t kAboveMask = IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
// A steady stream of changes is still reported this often.
constexpr int kLongestBurstMilliseconds = 10 * kWatchQuietMilliseconds;

std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

FolderWatcher::FolderWatcher(Gui& owner, int inotifyFd, int folderWatch, std::string watchedFolder,
                             std::function<bool(std::string_view name)> picks)
    : gui(owner), fd(inotifyFd), watch(folderWatch), folder(WithoutTrailingSlash(std::move(watchedFolder))),
      wanted(std::move(picks)), notifier(std::make_unique<QSocketNotifier>(inotifyFd, QSocketNotifier::Read))
{
    quiet.setSingleShot(true);
    quiet.setInterval(kWatchQuietMilliseconds);
    connect(&quiet, &QTimer::timeout, this, [this] { Report(); });
    connect(notifier.get(), &QSocketNotifier::activated, this, [this] { ReadChanges(); });
}

FolderWatcher::~FolderWatcher()
{
    notifier.reset();
    ::close(fd);
}

void FolderWatcher::ReadChanges()
{
    alignas(inotify_event) std::array<char, 16384> buffer{};
    int renamedIn = 0;  // wanted names that a rename put in place
    int others = 0;     // every other wanted change
    bool ended = false; // the watch in use ended, or the way down to the folder may be back
    for (;;) {
        const ssize_t length = ::read(fd, buffer.data(), buffer.size());
        if (length <= 0)
            break; // EAGAIN: all read
        for (std::size_t at = 0; at < static_cast<std::size_t>(length);) {
            inotify_event header{};
            std::memcpy(&header, buffer.data() + at, sizeof header);
            const std::string_view name(buffer.data() + at + sizeof header,
                                        ::strnlen(buffer.data() + at + sizeof header, header.len));
            at += sizeof header + header.len;
            if ((header.mask & IN_Q_OVERFLOW) != 0) {
                ++others;
                continue;
            }
            if (header.wd != watch)
                continue; // a watch left behind
            if ((header.mask & kWatchEnded) != 0) {
                // The folder going away takes every entry with it.
                others += onFolder ? 1 : 0;
                ended = true;
            } else if (!onFolder) {
                ended = ended || name == awaited;
            } else if ((header.mask & kEntryChanges) != 0 && !name.empty() && wanted(name)) {
                ++((header.mask & IN_MOVED_TO) != 0 ? renamedIn : others);
            }
        }
    }
    // Back on the folder: what it holds now may be anything.
    if (ended && WatchAgain())
        ++others;
    if (renamedIn + others == 0)
        return;
    // A file renamed into place is whole at once, which is how savers and sync engines finish
    // a write: when that is all the burst holds, waiting for quiet only delays the reload. A
    // rename that follows other changes (a conflict copy kept, then the file replaced) still
    // waits, so both come as one event.
    if (!quiet.isActive() && renamedIn == 1 && others == 0) {
        Report();
        return;
    }
    if (!quiet.isActive())
        burst.start();
    if (burst.elapsed() >= kLongestBurstMilliseconds)
        Report();
    else
        quiet.start();
}

bool FolderWatcher::WatchAgain()
{
    if (watch >= 0)
        ::inotify_rm_watch(fd, watch); // fails harmlessly for a watch the folder's end removed
    std::string path = folder;
    onFolder = true;
    for (;;) {
        watch = ::inotify_add_watch(fd, path.c_str(), onFolder ? kFolderMask : kAboveMask);
        if (watch >= 0)
            return onFolder;
        const std::size_t slash = path.find_last_of('/');
        if (slash == std::string::npos || path == "/")
            return false; // nothing above to wait in
        awaited = path.substr(slash + 1);
        path = slash == 0 ? "/" : path.substr(0, slash);
        onFolder = false;
    }
}

void FolderWatcher::Report()
{
    quiet.stop();
    for (const Event& queued : gui.queue) {
        if (queued.kind == EventKind::FolderChanged)
            return;
    }
    gui.queue.push_back(Event{-1, EventKind::FolderChanged, 0, 0});
}

bool WatchFolder(Gui& gui, const std::string& folder, std::function<bool(std::string_view name)> wanted)
{
    gui.folderWatcher.reset();
    if (folder.empty())
        return true;
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return false;
    const int watch = ::inotify_add_watch(fd, folder.c_str(), kFolderMask);
    if (watch < 0) {
        ::close(fd);
        return false;
    }
    gui.folderWatcher = std::make_unique<FolderWatcher>(gui, fd, watch, folder, std::move(wanted));
    return true;
}

void PostEvent(Gui& gui, Event event)
{
    gui.queue.push_back(event);
}

} // namespace ruru::platform
