// Opens a file for streaming reads by its exact byte path (no text conversion on the way), and
// creates it empty when asked to, as both file formats do for a missing file.
#pragma once

#include "storage/line_reader.h"

#include <cstdint>
#include <string>

namespace ruru {

// Owns one open file descriptor.
struct FileInput {
    int fd = -1;
    std::uint64_t size = 0; // bytes at opening

    FileInput() = default;
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;
    FileInput(FileInput&& other) noexcept;
    FileInput& operator=(FileInput&& other) noexcept;
    ~FileInput();
};

enum class MissingFile { Create, Fail };
// Refuse: a symbolic link in the last part of the name is not followed but refused.
enum class Links { Follow, Refuse };

struct OpenResult {
    bool ok = false;
    bool created = false; // the file did not exist and was created empty
    std::string message;  // why it failed, for the user
};

// Opens `path` read-only; anything but a regular file is refused (a named pipe without a
// writer would block the opening, a device never end). A missing file is created empty
// (permission bits 0666 less the umask) when `missing` says so.
OpenResult OpenInput(const std::string& path, MissingFile missing, FileInput& input,
                     Links links = Links::Follow);

// Appends the rest of the file to `bytes`; false on a read error.
bool ReadAll(const FileInput& input, std::string& bytes);

// Streams the file in chunks; the input must outlive the reader.
LineReader MakeFileLineReader(const FileInput& input, std::size_t chunkSize = kDefaultChunkSize);

} // namespace ruru
