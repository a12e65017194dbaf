// The folder watch as savers meet it: a new file renamed over the watched name, a write in
// place, a removal and the folder made again each arrive as a folder change, and a new watch
// replaces the old one. Waits are bounded by a deadline, never a sleep.
#include "gui_test_fixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

namespace ruru::platform::testing {
namespace {

constexpr int kTimedOut = 99; // window of the event that marks the deadline

struct WatchedFolder {
    std::filesystem::path path;
    WatchedFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ruru-watch-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    ~WatchedFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path / name, std::ios::binary | std::ios::trunc) << bytes;
    }
};

class FolderWatch : public GuiTest {
protected:
    // The next event, or one of window kTimedOut when none came in time.
    Event NextEvent()
    {
        QDeadlineTimer deadline(std::chrono::seconds(20));
        QTimer wake;
        wake.setSingleShot(true);
        SetIdleHook(*gui, [&] {
            if (deadline.hasExpired()) {
                PostEvent(*gui, Event{kTimedOut, EventKind::Other, 0, 0});
                return;
            }
            wake.start(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        });
        const Event event = WaitEvent(*gui);
        SetIdleHook(*gui, {});
        return event;
    }

    WatchedFolder folder;
    std::set<std::string> asked; // every name the watch put to `wanted`
    bool Watch()
    {
        return WatchFolder(*gui, folder.path.string(), [this](std::string_view name) {
            asked.emplace(name);
            return name == "list.vlr";
        });
    }
};

const Event kFolderChanged{-1, EventKind::FolderChanged, 0, 0};

TEST_F(FolderWatch, EveryWayASaverChangesTheFileIsReported)
{
    folder.Write("list.vlr", "old");
    ASSERT_TRUE(Watch());
    const std::filesystem::path file = folder.path / "list.vlr";
    // A temporary file renamed over it, as safe savers and sync engines write.
    folder.Write("list.vlr.tmp", "new");
    std::filesystem::rename(folder.path / "list.vlr.tmp", file);
    EXPECT_EQ(NextEvent(), kFolderChanged);
    EXPECT_TRUE(asked.contains("list.vlr.tmp"));
    // Written in place.
    folder.Write("list.vlr", "newer");
    EXPECT_EQ(NextEvent(), kFolderChanged);
    std::filesystem::remove(file);
    EXPECT_EQ(NextEvent(), kFolderChanged);
}

// The folder deleted (with the folders above it, up to `depth` levels) and made again: both
// are reported, and the watch is on the new folder from then on.
TEST_F(FolderWatch, AFolderMadeAgainIsWatchedAgain)
{
    for (const int depth : {1, 2}) {
        const std::filesystem::path top = folder.path / "top";
        const std::filesystem::path lists = depth == 1 ? top : top / "lists";
        std::filesystem::create_directories(lists);
        std::ofstream(lists / "list.vlr") << "old";
        ASSERT_TRUE(WatchFolder(*gui, lists.string() + "/",
                                [](std::string_view name) { return name == "list.vlr"; }));
        std::filesystem::remove_all(top);
        EXPECT_EQ(NextEvent(), kFolderChanged) << depth;
        std::filesystem::create_directories(lists);
        EXPECT_EQ(NextEvent(), kFolderChanged) << depth;
        std::ofstream(lists / "list.vlr") << "new";
        EXPECT_EQ(NextEvent(), kFolderChanged) << depth;
        std::filesystem::remove_all(top);
        EXPECT_EQ(NextEvent(), kFolderChanged) << depth;
    }
}

TEST_F(FolderWatch, ANewWatchReplacesTheOldOneAndAMissingFolderIsRefused)
{
    EXPECT_FALSE(
        WatchFolder(*gui, (folder.path / "missing").string(), [](std::string_view) { return true; }));
    ASSERT_TRUE(Watch());
    WatchedFolder other;
    ASSERT_TRUE(WatchFolder(*gui, other.path.string(), [this](std::string_view name) {
        asked.emplace(name);
        return name == "list.vlr";
    }));
    folder.Write("first.vlr", "x");
    other.Write("list.vlr", "x");
    EXPECT_EQ(NextEvent(), kFolderChanged);
    EXPECT_FALSE(asked.contains("first.vlr"));
    EXPECT_TRUE(asked.contains("list.vlr"));
}

} // namespace
} // namespace ruru::platform::testing
