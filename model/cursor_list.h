#pragma once

#include <cstddef>
#include <vector>

namespace ruru {

// An ordered list with one cursor that is on an element or on none (before the first).
// Stored contiguously: a traversal is a plain loop, and the cursor is a position.
template <typename T> struct CursorList {
    std::vector<T> items;
    std::ptrdiff_t cursor = -1; // -1: none

    std::size_t Count() const { return items.size(); }
    bool Empty() const { return items.empty(); }
    void Reset() { cursor = -1; }
    void Clear()
    {
        items.clear();
        cursor = -1;
    }
    // Steps to the following element; false (cursor unmoved) at the end or on an empty list.
    bool Next()
    {
        if (cursor + 1 >= static_cast<std::ptrdiff_t>(items.size()))
            return false;
        ++cursor;
        return true;
    }
    void First() { cursor = items.empty() ? -1 : 0; }
    void Last() { cursor = static_cast<std::ptrdiff_t>(items.size()) - 1; }
    // Where a complete traversal (reset, then next until the end) leaves the cursor.
    void Traversed() { Last(); }
    // Inserts an empty element after the cursor's element (at the front when on none) and
    // puts the cursor on it.
    T& Add()
    {
        const auto at = items.begin() + (cursor + 1);
        items.emplace(at);
        ++cursor;
        return items[static_cast<std::size_t>(cursor)];
    }
    // Removes the cursor's element; the cursor goes to the element before it, to the new
    // first element when the first was removed, or to none when the list became empty.
    void Delete()
    {
        if (cursor < 0)
            return;
        items.erase(items.begin() + cursor);
        if (cursor > 0)
            --cursor;
        else if (items.empty())
            cursor = -1;
    }
    T* Current() { return cursor < 0 ? nullptr : &items[static_cast<std::size_t>(cursor)]; }
    const T* Current() const { return cursor < 0 ? nullptr : &items[static_cast<std::size_t>(cursor)]; }
};

} // namespace ruru
