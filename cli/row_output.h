// The rows of `ruru rows`, written the way the list view shows them: the six columns of each
// task separated by a TAB, one line per task.
#pragma once

#include "model/records.h"

#include <cstdio>
#include <string>

namespace ruru {

// Gathers rows and writes them to `out` in large pieces; `numbered`: each row begins with its
// number from 1 and a TAB.
class TaskRowWriter {
public:
    TaskRowWriter(std::FILE* out, bool numbered);
    // False once the output could not be written.
    bool Add(const Task& task);
    // Writes what is left; false when any write failed.
    bool Finish();

private:
    bool Flush();

    std::FILE* out;
    bool numbered;
    std::size_t rows = 0;
    std::string buffer;
    bool ok = true;
};

} // namespace ruru
