// Loading and saving the one open to-do list: ties the file format to a file on disk and sets
// the document fields that say which file the list stands for.
#pragma once

#include "model/document.h"
#include "storage/base_file.h"
#include "storage/file_input.h"
#include "storage/file_stamp.h"
#include "storage/safe_write.h"

#include <string>

namespace ruru {

enum class LoadStatus { Loaded, InvalidName, Unreadable };

// fromCommandLine: the name check comes first (InvalidName: document untouched). Otherwise the
// document is cleared and the file read; a missing file is created empty unless `missing` says
// Fail. Unreadable: the document stays empty and stands for no file (path "Unnamed", folder
// empty), so no later save can overwrite the unread file; projectName, header, taskCounter and
// modified keep their values. Loaded: header, projectName, categories, taskCounter, tasks
// filled; path = folder part + file part of the name, folder = folder part; modified false.
// Relative names are taken inside programFolder. With `stamp`, Loaded also records what the
// file held (all of it, also lines after the last task, and whether it was a complete list),
// Unreadable clears it, and InvalidName leaves it alone. With `base`, Loaded also keeps those
// bytes in it, Unreadable empties it, and InvalidName leaves it alone. `completeList`, when
// given, is set on Loaded to whether the file was a complete list, for a caller that keeps no
// stamp.
LoadStatus LoadDocument(RuruDocument& doc, const std::string& name, const std::string& programFolder,
                        bool fromCommandLine, MissingFile missing = MissingFile::Create,
                        FileStamp* stamp = nullptr, BaseFile* base = nullptr, bool* completeList = nullptr);

// Asked before a file that was read but was not a complete list is saved over, by the window
// and by `ruru`. `name`: the file as the person knows it.
std::string NotAListQuestion(const std::string& name);

// Writes doc to doc.path (inside programFolder when relative), atomically. On success an empty
// header becomes "ruru v0.1", an empty projectName "Unnamed" (both stored in doc) and modified false;
// on failure doc is unchanged and the old file byte-identical. With `stamp`, a success records
// what was written, and with `base` keeps the bytes written there; a failure leaves both alone.
WriteResult WriteDocument(RuruDocument& doc, const std::string& programFolder, FileStamp* stamp = nullptr,
                          BaseFile* base = nullptr);

} // namespace ruru
