// All state of one run of the program in one object that the caller owns: every command
// takes it by reference, so a test builds a fresh one and no state leaks between runs.
#pragma once

#include "desktop/program_places.h"
#include "model/document.h"
#include "platform/gui.h"
#include "platform/media/sound.h"
#include "platform/requesters.h"
#include "platform/shell.h"
#include "storage/base_file.h"
#include "storage/file_stamp.h"
#include "storage/settings_file.h"
#include "view/task_find.h"
#include "view/viewer_state.h"

#include <cstdint>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ruru {

inline constexpr const char* kVersionText = "version 0.7";

// A merge that came from outside, tied to its undo step: true while its change is in the list.
using MergeInList = std::shared_ptr<const bool>;

struct MergedCopy {
    std::string path;
    MergeInList inList; // trashed at a save while its merge is in the list
};

// The file's changes merged into unsaved ones: what another program added, which a save
// would take out of the file again while the merge is undone.
struct FileMerge {
    MergeInList inList;
    std::vector<std::uint64_t> added; // the tasks it added to the file, hashed by their fields, sorted
};

// How the window follows its file while other programs change it.
struct FileFollowing {
    bool lossTold = false;                // the person knows the file went away or cannot be read
    std::set<std::string> offeredCopies;  // conflict copies offered this run, taken or declined
    std::vector<MergedCopy> mergedCopies; // merged into the list since it was loaded
    std::vector<FileMerge> fileMerges;    // since the list was loaded or saved
    std::future<void> discarded;          // a list replaced by a reload, freed on another thread
};

struct AppContext {
    AppContext(platform::Gui& guiRef, platform::Requesters& requestersRef,
               platform::ShellLauncher& launcherRef)
        : gui(guiRef), requesters(requestersRef), launcher(launcherRef)
    {
    }

    platform::Gui& gui;
    platform::Requesters& requesters;
    platform::ShellLauncher& launcher;

    RuruDocument doc;
    FileStamp fileStamp; // what the document's file held when it was loaded or last saved
    BaseFile baseFile;   // those bytes: the base when another version is merged in
    FileFollowing following;
    Settings settings{};
    std::string programFolder; // folder of the executable, ends with '/'
    std::string startFolder;   // current folder when the program started, ends with '/'
    UserFolders userFolders;   // where settings, projects and the file-type registration go
                               // when the program folder cannot be written; empty: unknown
    std::string versionText = kVersionText;
    platform::SoundSystem soundSystem; // the audio player plays through it
    bool soundAvailable = false;       // the sound system started; see SoundAvailable
    // The sound system's start while not yet taken; declared after soundSystem, so a start
    // still running ends before the system goes.
    std::future<bool> soundStart;
    bool imageViewerOpen = false;
    bool videoPlayerOpen = false;
    ViewerState viewers;
    TaskFind find; // after the document: a search still running ends before the tasks go
    std::vector<std::string> recentLists; // File > Open Recent's lists, in its order

    bool quit = false; // set by Exit; the loop ends after the current event
    int exitCode = 0;
};

// soundAvailable, once the start begun at start-up has ended.
inline bool SoundAvailable(AppContext& ctx)
{
    if (ctx.soundStart.valid())
        ctx.soundAvailable = ctx.soundStart.get();
    return ctx.soundAvailable;
}

} // namespace ruru
