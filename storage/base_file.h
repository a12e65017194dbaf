// The file as the document last loaded or saved it, kept open as the base of a three-way
// merge. Savers (this program, `ruru`, Syncthing, git) replace a file by writing a new one and
// renaming it over the old, which leaves the old contents readable through the open descriptor
// for as long as it stays open: the base costs an open file and no memory. A file written in
// place loses its base; reading it then tells so, by the stamp.
#pragma once

#include "model/document.h"
#include "storage/file_input.h"
#include "storage/file_stamp.h"

namespace ruru {

struct BaseFile {
    FileInput input; // fd -1: no base kept
    FileStamp stamp; // what the kept file held when it was taken
};

// Keeps the file at stamp.path open as the base that `stamp` describes; an unknown stamp or a
// file that cannot be opened leaves no base.
void KeepBaseFile(const FileStamp& stamp, BaseFile& base);

// Reads the kept file into `doc` (emptied first). False when no base is kept, or when the
// kept file no longer holds what its stamp describes (someone wrote it in place).
bool ReadBaseFile(const BaseFile& base, RuruDocument& doc);

} // namespace ruru
