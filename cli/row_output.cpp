// A million rows cost little beside reading them: each cell is copied once, straight from its
// task into a buffer that leaves in one write when full, with no string per row or cell
// between. The buffer is small enough to stay in the cache and to cost a few page faults.
#include "cli/row_output.h"

#include "model/text_rules.h"

#include <charconv>

namespace ruru {

namespace {

constexpr std::size_t kWriteSize = std::size_t{64} << 10; // bytes gathered before each write

} // namespace

TaskRowWriter::TaskRowWriter(std::FILE* output, bool numberRows) : out(output), numbered(numberRows)
{
    buffer.reserve(kWriteSize + 4096);
}

bool TaskRowWriter::Add(const Task& task)
{
    const auto cells = TaskRowCells(task);
    if (numbered) {
        char digits[24];
        const auto result = std::to_chars(digits, digits + sizeof digits, ++rows);
        buffer.append(digits, result.ptr);
        buffer.push_back('\t');
    }
    buffer.append(cells[0]);
    for (std::size_t column = 1; column < cells.size(); ++column) {
        buffer.push_back('\t');
        buffer.append(cells[column]);
    }
    buffer.push_back('\n');
    return buffer.size() < kWriteSize || Flush();
}

bool TaskRowWriter::Finish()
{
    return Flush();
}

bool TaskRowWriter::Flush()
{
    ok = ok && std::fwrite(buffer.data(), 1, buffer.size(), out) == buffer.size();
    buffer.clear();
    return ok;
}

} // namespace ruru
