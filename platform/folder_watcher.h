// The Qt side of WatchFolder: one inotify watch on a folder, read as Qt's loop finds it
// readable, and a quiet timer that turns a burst of changes into one program event.
#pragma once

#include "platform/gui.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <functional>
#include <memory>
#include <string_view>

namespace ruru::platform {

class FolderWatcher final : public QObject {
public:
    // inotifyFd is owned from here on.
    FolderWatcher(Gui& gui, int inotifyFd, std::function<bool(std::string_view name)> wanted);
    ~FolderWatcher() override;
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

private:
    void ReadChanges();
    void Report();

    Gui& gui;
    int fd;
    std::function<bool(std::string_view name)> wanted;
    std::unique_ptr<QSocketNotifier> notifier;
    QTimer quiet;
    QElapsedTimer burst; // since the first change not yet reported
};

} // namespace ruru::platform
