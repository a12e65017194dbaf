// The one open to-do list: its records, the cursor lists the commands rely on, and the
// look-up that ties a list-view row back to its task by the row's texts alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ruru {

struct Task {
    std::string text;
    std::string notes;
    std::string category;     // a copy of the category's name; may name no category
    std::int8_t completed = 0; // 1 = completed; any other value reads as not completed
    std::string priority;     // "1".."5" as the dialogs write it; any text from a file
    std::string externalFile; // empty for none
    std::int32_t index = 0;   // creation number; never used to find a task
};

struct Category {
    std::string name;
};

// An ordered list with one cursor that is on an element or on none (before the first).
// Stored contiguously: a traversal is a plain loop, and the cursor is a position.
template <typename T>
struct CursorList {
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

inline constexpr const char* kUnnamed = "Unnamed";
inline constexpr const char* kFileHeader = "ruru v0.1";
inline constexpr const char* kAllCategories = "All";

struct RuruDocument {
    std::string header;      // first line of the file
    std::string projectName;
    std::string path = kUnnamed; // "Unnamed" while the document has no file
    std::string folder;      // folder part, with trailing separator, of the file last loaded
    std::int8_t modified = 0;
    CursorList<Task> tasks;
    CursorList<Category> categories;
    std::string filterText;  // category filter last taken from the category box
    std::int32_t taskCounter = 0;
    std::string rowText;     // columns 0..3 of the row FindSelectedTask last captured
    std::string rowCategory;
    std::string rowPriority;
    std::string rowNotes;
};

// The four texts of a list-view row that identify its task.
struct RowTexts {
    std::string text;
    std::string category;
    std::string priority;
    std::string notes;
};

// Empties both lists and resets both cursors; the caller sets the remaining fields.
void ClearDocument(RuruDocument& doc);

// Puts the task cursor on the first task whose text, category, priority and notes equal the
// row's texts. rowPosition is 0-based, -1 for no current row; with -1 (or rowTexts null) the
// texts captured by the previous call are used. Sets taskCounter to rowPosition either way.
// Returns false when no task matches: the cursor is then on the last task, not the row's.
bool FindSelectedTask(RuruDocument& doc, int rowPosition, const RowTexts* rowTexts);

} // namespace ruru
