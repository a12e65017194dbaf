// View/Edit Task External File: the task's attached file opens in one of the program's own
// viewers when the options ask for it, otherwise with the desktop's program for its type.
#pragma once

#include "view/context.h"

#include <string>
#include <string_view>

namespace ruru {

enum class ExternalFileKind { Picture, Video, Sound, Other };

// The text after the path's last '.', when no '/' follows that '.', cut before its first
// double quote; empty when there is none. Letter case as in the path.
std::string_view ExternalFileExtension(std::string_view path);

// By the extension, case folded, compared in full with the lists of each kind.
ExternalFileKind ClassifyExternalFile(std::string_view path);

// Commands 11 and 205: opens the current row's file, or says that the task has none.
void ViewTaskExternalFile(AppContext& ctx);

// One box for each opening by the desktop (a file, the help) that failed since the last call.
void ReportOpenFailures(AppContext& ctx);

} // namespace ruru
