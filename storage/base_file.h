// The file as the document last loaded or saved it, kept as the base of a three-way merge. Its
// bytes are kept in memory as they passed on the way in or out: a descriptor of the file
// itself would not survive a program that writes the file in place (an editor, `cat >`), and
// only a copy of our own keeps the base whatever others do. Kept once, taken from the read or
// the write that happens anyway, so it costs no second pass over the file.
#pragma once

#include "model/document.h"
#include "storage/large_pages.h"
#include "storage/line_reader.h"

#include <cstdint>
#include <memory>

namespace ruru {

struct BaseFile {
    std::unique_ptr<LargePageBuffer> bytes; // empty: no base kept

    bool Kept() const { return bytes != nullptr; }
};

// Starts `base` afresh and makes `reader` keep in it every byte it delivers; `base` must
// outlive the reader. `sizeHint`: the bytes expected (0 if not known), taken at once.
void KeepReads(LineReader& reader, BaseFile& base, std::uint64_t sizeHint);

// Reads the kept bytes into `doc` (emptied first). False when no base is kept.
bool ReadBaseFile(const BaseFile& base, RuruDocument& doc);

} // namespace ruru
