// The file named on the command line is read, and its rows packed, on a thread of its own
// while the toolkit and the main window start; start-up then only shows it.
#pragma once

#include "model/document.h"
#include "platform/list_rows.h"
#include "storage/file_stamp.h"
#include "storage/todo_file.h"

#include <future>
#include <string>

namespace ruru {

struct StartFile {
    std::string name; // as given on the command line
    LoadStatus status = LoadStatus::InvalidName;
    RuruDocument doc;
    FileStamp stamp;
    BaseFile base;
    platform::ListRows rows; // of every task, when loaded
};

// Reads `name` (a command-line name, resolved against `programFolder` when relative) as the
// program's first document. A missing file is not created here but by ShowStartFile: the
// toolkit may still fail to start, and a person who saw no window must not find an empty
// file left behind. With `onThread` the work starts at once on another thread; otherwise, or
// when no thread can be had, it runs when the result is taken.
std::future<StartFile> BeginStartFileLoad(const std::string& name, const std::string& programFolder,
                                          bool onThread);

} // namespace ruru
