// The to-do file's lines, apart from any file: a parser over a LineReader and a formatter that
// hands out large chunks. Load, save, the command-line tool and the fuzzer all share these two.
#pragma once

#include "model/document.h"
#include "storage/line_reader.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ruru {

// A file shorter than its counts gets empty entries for the missing lines, but once the input
// has ended at most this many are made up per list, so an absurd count cannot exhaust memory.
inline constexpr std::int32_t kMaxPaddedEntries = 1000;

// Fills header, projectName, categories, taskCounter and tasks (both lists must be empty; their
// cursors end on the last element). sizeHint: total input bytes if known (0 if not), used only
// to reserve. False when the reader failed; the document is then partly filled.
// `completeList`, when given, is set to whether the input is a complete list: empty, or read
// exactly by these rules (both count lines hold decimal digits within the int32 range, every
// announced line is there, and no byte follows the last task). Any input is read either way.
bool ParseTodo(LineReader& reader, RuruDocument& doc, std::uint64_t sizeHint, bool* completeList = nullptr);

// Reads as ParseTodo does but keeps no task: each one goes to `each` as soon as it is read
// (the same Task object every time, refilled), and a false answer stops the reading. The
// header, project name, categories and task count go to `doc`; its task list stays empty.
// False when the reader failed.
bool ScanTodo(LineReader& reader, RuruDocument& doc, const std::function<bool(const Task&)>& each);

// Receives the next piece of output; false stops the writing.
using ChunkWrite = std::function<bool(std::string_view bytes)>;

inline constexpr std::size_t kWriteChunkSize = std::size_t{1} << 20; // bytes per piece

// Writes the document's lines exactly as stored (header and project name as they are), each
// with CR LF. False when `write` refused a piece.
bool FormatTodo(const RuruDocument& doc, const ChunkWrite& write);

// Empty when every text can be stored; otherwise names the first text that holds a LF, CR or
// NUL byte, which the format cannot keep (it would split the line and shift every later field).
std::string FindUnstorableText(const RuruDocument& doc);

} // namespace ruru
