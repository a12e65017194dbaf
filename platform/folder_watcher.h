// The Qt side of WatchFolder: one inotify watch on a folder, read as Qt's loop finds it
// readable, and a quiet timer that turns a burst of changes into one program event. When the
// folder goes, the watch waits in the nearest folder above it until it is back.
#pragma once

#include "platform/gui.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ruru::platform {

class FolderWatcher final : public QObject {
public:
    // inotifyFd is owned from here on; folderWatch is its watch on `folder`.
    FolderWatcher(Gui& gui, int inotifyFd, int folderWatch, std::string folder,
                  std::function<bool(std::string_view name)> wanted);
    ~FolderWatcher() override;
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

private:
    void ReadChanges();
    void Report();
    // The watch ended: watches the folder again or, while it is missing, the nearest folder
    // above it. True when the folder itself is watched again.
    bool WatchAgain();

    Gui& gui;
    int fd;
    int watch;            // the inotify watch in use; -1: none could be set
    bool onFolder = true; // false: waiting above the folder for it to come back
    std::string folder;   // as given, without a trailing '/'
    std::string awaited;  // while waiting: the entry that leads down to the folder
    std::function<bool(std::string_view name)> wanted;
    std::unique_ptr<QSocketNotifier> notifier;
    QTimer quiet;
    QElapsedTimer burst; // since the first change not yet reported
};

} // namespace ruru::platform
