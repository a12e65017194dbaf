// A literal transcription of the list quicksort: copies whole records, folds both keys on
// every rule answer and recurses. Slow and obvious on purpose; the engine's shortcuts are
// checked against it.
#pragma once

#include "model/document.h"
#include "model/text_rules.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ruru::test {

// -1, 0 or 1 for the folded keys: byte by byte as unsigned values, the shorter key first on
// a common start. Folds as it goes, so the quadratic cases stay affordable.
inline int CompareFolded(const std::string& a, const std::string& b)
{
    for (std::size_t at = 0; at < a.size() && at < b.size(); ++at) {
        const unsigned char x = FoldByte(static_cast<unsigned char>(a[at]));
        const unsigned char y = FoldByte(static_cast<unsigned char>(b[at]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

template <typename T> struct ReferenceSort {
    std::vector<T>& list;
    bool descending;
    const std::string& (*keyOf)(const T&);
    T pivot{};

    bool Rule(const T& record) const
    {
        const int order = CompareFolded(keyOf(record), keyOf(pivot));
        return descending ? order >= 0 : order <= 0;
    }

    void SortRange(std::size_t first, std::size_t last, std::size_t count)
    {
        const std::size_t m = count >= 4 ? first + count / 2 : first;
        pivot = list[m];
        list[m] = list[first];
        std::size_t l = first;
        std::size_t r = last;
        bool holeLeft = true;
        std::size_t leftCount = 0;
        std::size_t rightCount = 0;
        while (l != r) {
            if (holeLeft) {
                if (Rule(list[r])) {
                    list[l] = list[r];
                    holeLeft = false;
                }
            } else {
                if (!Rule(list[l])) {
                    list[r] = list[l];
                    holeLeft = true;
                }
            }
            if (!holeLeft) {
                ++l;
                ++leftCount;
            } else {
                --r;
                ++rightCount;
            }
        }
        list[l] = pivot;
        if (leftCount > 1)
            SortRange(first, l - 1, leftCount);
        if (rightCount > 1)
            SortRange(r + 1, last, rightCount);
    }
};

template <typename T>
void ReferenceSortList(std::vector<T>& list, bool descending, const std::string& (*keyOf)(const T&))
{
    if (list.size() < 2)
        return;
    ReferenceSort<T> sort{list, descending, keyOf};
    sort.SortRange(0, list.size() - 1, list.size());
}

inline const std::string& TaskKey(const Task& task)
{
    return task.text;
}

inline const std::string& CategoryKey(const Category& category)
{
    return category.name;
}

} // namespace ruru::test
