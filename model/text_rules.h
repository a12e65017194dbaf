// Rules for texts shared by the file formats, the sorts and the views: one number reader
// for every number in text form, the case folding of the sorts, and the row of a task.
#pragma once

#include "model/document.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ruru {

// Leading spaces, one '+' or '-', then decimal digits up to the first other byte; no digits
// give 0. The value wraps as a signed 32-bit integer.
std::int32_t ParseNumber(std::string_view text);

// The low 8 bits of a number, as a signed value (completed flags, settings).
std::int8_t LowByte(std::int32_t value);

// Bytes 0x41..0x5A and 0xC0..0xDF increased by 0x20; all others unchanged.
constexpr unsigned char FoldByte(unsigned char byte)
{
    return ((byte >= 0x41 && byte <= 0x5A) || (byte >= 0xC0 && byte <= 0xDF))
               ? static_cast<unsigned char>(byte + 0x20)
               : byte;
}
std::string FoldCase(std::string_view text);

// The "Completed" column: "Yes" only for completed == 1.
constexpr const char* CompletedText(std::int8_t completed)
{
    return completed == 1 ? "Yes" : "No";
}

// The priorities a task is given, lowest first; new tasks get the first. A loaded file may
// hold any other text as a priority.
inline constexpr std::array<std::string_view, 5> kPriorities{"1", "2", "3", "4", "5"};
// The position of `text` in kPriorities; -1 for any other text.
constexpr int PriorityRank(std::string_view text)
{
    const auto found = std::find(kPriorities.begin(), kPriorities.end(), text);
    return found == kPriorities.end() ? -1 : static_cast<int>(found - kPriorities.begin());
}

inline constexpr int kRowColumns = 6; // Task, Category, Priority, Notes, Completed, External File
using TaskRowTexts = std::array<std::string, kRowColumns>;
// "Yes" only for completed == 1.
TaskRowTexts TaskRow(const Task& task);
// The same cells without copies: views into the task (and the "Yes"/"No" literal), valid as
// long as the task is unchanged. For the code paths that copy a million rows.
std::array<std::string_view, kRowColumns> TaskRowCells(const Task& task);

} // namespace ruru
