// Walks a folder tree the way Import Folder reads it: plain POSIX directory reads in the file
// system's own order, no Qt, so the dialog and `ruru import` see the same entries. The walk
// guards what the import cannot survive: links back into the tree, unreadable folders and
// names a line-based to-do file cannot hold.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace ruru {

// Why the walk passed over an entry.
enum class WalkSkip {
    LineBreakFile,    // a file whose name, or the name of a folder above it, holds a CR or LF byte
    LineBreakFolder,  // a folder whose own name holds a CR or LF byte (its files count as above)
    LinkLoop,         // a folder the walk is already inside, reached again through a link
    UnreadableFolder, // a folder that could not be opened, or not read to its end
};

// Every callback may be empty.
struct FolderWalkHandlers {
    // Each entry that is not a folder (hidden files, links to files, dangling links, devices
    // alike). `folder` is the path of the folder holding it, ending with '/'; `name` is valid
    // for the call only.
    std::function<void(const std::string& folder, std::string_view name)> file;
    // Recursive walks only: a subfolder, before any of its entries. `path` ends with '/'.
    // Also called for a subfolder that then turns out unreadable, so every folder met is
    // reported once, empty or not; never for a LinkLoop.
    std::function<void(const std::string& path)> folder;
    // Each entry passed over, with its full path (a folder's ending with '/').
    std::function<void(WalkSkip why, const std::string& path)> skipped;
    // Called with the number of files reported so far, at most once per progressInterval and
    // never before the first interval has passed, so a short walk never calls it.
    std::function<void(std::size_t files)> progress;
    std::chrono::milliseconds progressInterval{100};
};

struct FolderWalkCounts {
    std::size_t files = 0;             // reported through `file`
    std::size_t folders = 0;           // reported through `folder`
    std::size_t lineBreakFiles = 0;    // files passed over: WalkSkip::LineBreakFile
    std::size_t lineBreakFolders = 0;  // WalkSkip::LineBreakFolder
    std::size_t linkLoops = 0;         // WalkSkip::LinkLoop
    std::size_t unreadableFolders = 0; // WalkSkip::UnreadableFolder, the root included
};

// Walks `root` (a trailing '/' is added when missing; an empty root is an unreadable folder,
// never the file system's root) depth first: each subfolder's entries
// come where the subfolder is met among its parent's entries, and each folder's entries in
// readdir order. "." and ".." are never reported, and no name twice in one folder, even when
// the folder changes while it is read and readdir hands a name out again. Without `recursive` the subfolders of the
// root are passed over silently. Links to folders are followed unless they lead to a folder on
// the current path (compared by device and inode). A folder below a line-break name is still
// walked, so every file that cannot be imported is counted.
FolderWalkCounts WalkFolder(std::string root, bool recursive, const FolderWalkHandlers& handlers);

// True when the text holds a CR or LF byte.
bool HasLineBreak(std::string_view text);

} // namespace ruru
