/*
 * Turns number texts into 32-bit integers and tasks into rows of cells, and folds letter case byte
 * by byte, without a locale or UTF-8 decoding. TaskRow copies the views that TaskRowCells gives,
 * so both keep one column order.
 */
#include "model/text_rules.h"

namespace ruru {

std::int32_t ParseNumber(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ')
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // Unsigned arithmetic wraps by definition; the result is taken modulo 2^32.
    std::uint32_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        value = value * 10U + static_cast<std::uint32_t>(text[at] - '0');
        ++at;
    }
    if (negative)
        value = 0U - value;
    // "-12abc" gives -12; "4294967295" wraps to -1.
    return static_cast<std::int32_t>(value);
}

std::int8_t LowByte(std::int32_t value)
{
    // Going through unsigned types keeps the bit pattern: 200 gives -56, 256 gives 0.
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFFU));
}

std::string FoldCase(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        c = static_cast<char>(FoldByte(static_cast<unsigned char>(c)));
    return folded;
}

std::array<std::string_view, kRowColumns> TaskRowCells(const Task& task)
{
    return {task.text,        task.category, task.priority, task.notes, CompletedText(task.completed),
            task.externalFile};
}

TaskRowTexts TaskRow(const Task& task)
{
    const auto cells = TaskRowCells(task);
    // Six owned copies, so the row outlives the task.
    return {std::string(cells[0]), std::string(cells[1]), std::string(cells[2]),
            std::string(cells[3]), std::string(cells[4]), std::string(cells[5])};
}

} // namespace ruru
