// What a to-do file held when the program last read or wrote it, so Save can tell that another
// program (a `ruru add`, an editor) changed it since. The decision rests on the bytes: the
// size, then a CRC-32 of the contents. A modification time can neither prove a change (touch
// alters it alone) nor its absence (coarse clocks, tools that restore it), so it is not used.
#pragma once

#include "storage/line_reader.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ruru {

struct FileStamp {
    std::string path;           // the file, as opened; empty: the document stands for no file read or written
    std::uint64_t size = 0;     // bytes
    std::uint32_t checksum = 0; // CRC-32 of those bytes
    // False when the file read was not a complete list (see ParseTodo): saving over it would
    // replace text that is no list's, so that is asked first. A written file is a list.
    bool completeList = true;

    bool Known() const { return !path.empty(); }
};

// Counts and checksums bytes as they pass.
struct StampCounter {
    std::uint64_t size = 0;
    std::uint32_t checksum = 0;

    void Add(std::string_view bytes);
};

// Makes `reader` count every byte it delivers into `counter`, which must outlive the reader.
void CountReads(LineReader& reader, StampCounter& counter);
// Reads through `reader`'s read function what it has not yet delivered, so a counter covers the
// whole file even where the parser stopped early. False on a read error.
bool ReadRest(LineReader& reader);

// True when the file at stamp.path holds bytes other than the stamp describes: another size or
// other contents, or it cannot be read to tell. A file that is gone holds no one's work and
// answers false, as does a stamp that is not Known.
bool FileChangedSince(const FileStamp& stamp);

} // namespace ruru
