// WatchFolder over inotify. The folder rather than the file is watched: savers replace a file
// by renaming a new one over it, which ends a watch on the old file but shows in its folder.
// Writes in place show there too, as changes of an entry.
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
// The folder itself going away takes every entry with it.
constexpr std::uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_Q_OVERFLOW;
// A steady stream of changes is still reported this often.
constexpr int kLongestBurstMilliseconds = 10 * kWatchQuietMilliseconds;

} // namespace

FolderWatcher::FolderWatcher(Gui& owner, int inotifyFd, std::function<bool(std::string_view name)> picks)
    : gui(owner), fd(inotifyFd), wanted(std::move(picks)),
      notifier(std::make_unique<QSocketNotifier>(inotifyFd, QSocketNotifier::Read))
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
    int renamedIn = 0; // wanted names that a rename put in place
    int others = 0;    // every other wanted change
    for (;;) {
        const ssize_t length = ::read(fd, buffer.data(), buffer.size());
        if (length <= 0)
            break; // EAGAIN: all read
        for (std::size_t at = 0; at < static_cast<std::size_t>(length);) {
            inotify_event header{};
            std::memcpy(&header, buffer.data() + at, sizeof header);
            const char* name = buffer.data() + at + sizeof header;
            if ((header.mask & kFolderGone) != 0)
                ++others;
            else if ((header.mask & kEntryChanges) != 0 && header.len > 0 &&
                     wanted(std::string_view(name, ::strnlen(name, header.len))))
                ++((header.mask & IN_MOVED_TO) != 0 ? renamedIn : others);
            at += sizeof header + header.len;
        }
    }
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
    if (::inotify_add_watch(fd, folder.c_str(), kEntryChanges | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR) <
        0) {
        ::close(fd);
        return false;
    }
    gui.folderWatcher = std::make_unique<FolderWatcher>(gui, fd, std::move(wanted));
    return true;
}

void PostEvent(Gui& gui, Event event)
{
    gui.queue.push_back(event);
}

} // namespace ruru::platform
