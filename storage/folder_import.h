// Import Folder's rule apart from any window: every file of a folder tree becomes a task with
// the file attached, each subfolder a category named by its path below the imported folder.
// The Import Folder dialog and `ruru import` both call ImportFolder, so a list imported either
// way is the same list.
#pragma once

#include "model/document.h"
#include "storage/folder_walk.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ruru {

inline constexpr const char* kImportRootCategory = "/"; // category of the imported folder's own files

struct FolderImportChoices {
    bool includeSubfolders = true; // walk the whole tree; categories come from folder paths
    bool markCompleted = false;    // new tasks get completed 1, else 0
    std::string category{};        // the new tasks' category without includeSubfolders
    std::string priority = "1";
};

// Files passed over because no file can have their names, or because they name none here.
struct RefusedNames {
    std::size_t tooLong = 0;      // NameFault::TooLong
    std::size_t nulByte = 0;      // NameFault::NulByte
    std::size_t missing = 0;      // dropped names of nothing (SortDroppedNames)
    std::size_t otherMachine = 0; // dropped file URIs of another host
};

struct FolderImportReport {
    std::size_t tasksAdded = 0;
    std::size_t alreadyListed = 0; // files passed over: a task with the same text and category exists
    std::size_t categoriesAdded = 0;
    FolderWalkCounts walk; // what the walk met and passed over (line breaks, loops, unreadable)
    RefusedNames refused;  // tooLong and nulByte only
};

// Every hook may be empty.
struct FolderImportHooks {
    // The import adds this category (the GUI appends it to its category box).
    std::function<void(const std::string& name)> categoryAdded;
    // Passed to the walk: files met so far, about every progressInterval of a long walk.
    std::function<void(std::size_t files)> progress;
    std::chrono::milliseconds progressInterval{100};
    // Passed to the walk: each entry passed over, with its full path.
    std::function<void(WalkSkip why, const std::string& path)> skipped;
};

// The category of the files of `folder`, a folder at or below `root` (both ending with '/'):
// `folder` without the part of `root` before root's final '/'. The root itself gives "/",
// root + "Letters/2004/" gives "/Letters/2004/".
std::string RelativeFolderName(std::string_view root, std::string_view folder);

// Imports the tree at `root` (a trailing '/' is added when missing) into `doc`:
// 1. With includeSubfolders, the category "/" is appended unless one has that name, whether
//    or not the folder can be read.
// 2. Unless root is empty, the folder is walked (WalkFolder, recursive with includeSubfolders).
//    Each subfolder's relative name is appended as a category, unless one has that name,
//    before its files. Each file becomes a task appended at the end of doc.tasks: text = the
//    file's name, category = the relative name of its folder (includeSubfolders) or
//    choices.category, priority and completed from the choices, externalFile = the folder's
//    path + the name, notes empty, index 0. A file is passed over when a task with the same
//    text and category exists, including tasks added earlier in this import.
// 3. The categories and tasks go in at once through AppendImport, which sets doc.modified
//    whether or not anything was added.
// Files whose path holds a CR or LF byte are passed over and counted in report.walk: the
// to-do file cannot store them. So are files whose path is too long to open (a deep tree),
// counted in report.refused. Afterwards both cursors are on the last element.
FolderImportReport ImportFolder(RuruDocument& doc, std::string root, const FolderImportChoices& choices,
                                const FolderImportHooks& hooks = {});

// Files dropped on the list, by the same rule: each path names a file (not a folder) and its
// task is the one ImportFolder would make importing the file's folder without going below it:
// with includeSubfolders the category "/" (appended when missing), else choices.category.
// A file already listed, or named twice in the drop, is passed over; a path holding a line
// break is counted in report.walk as the walk counts it, a path no file can have
// (FileNameFault) in report.refused. The new tasks go in at once as one step "Drop Files". A
// drop that adds no task changes nothing, `modified` included.
FolderImportReport ImportFiles(RuruDocument& doc, const std::vector<std::string>& paths,
                               const FolderImportChoices& choices, const FolderImportHooks& hooks = {});

// Dropped paths in the order dropped: folders (links to them included) apart from the rest.
// A path that names nothing is only counted; one no file can have stays with the files, for
// ImportFiles to count.
struct DroppedNames {
    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::size_t missing = 0;
};
DroppedNames SortDroppedNames(std::vector<std::string> paths);

// The message about files the import passed over: one paragraph per reason, a line break in a
// name first (lines joined by "\n\r", as the program's messages are); empty when there were
// none. The Import Folder dialog and a drop show it, `ruru import` prints it.
std::string UnimportedFilesText(const FolderWalkCounts& counts, const RefusedNames& refused = {});

} // namespace ruru
