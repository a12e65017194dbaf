/*
 * Finds the conflict copies of one file by matching the names in its folder against the file's own
 * name, and loads a chosen copy as a document. The name test is pure text. That an entry is a
 * regular file is checked while listing and again on opening, since the folder may change in
 * between.
 */
#include "storage/conflict_copies.h"

#include "storage/file_input.h"
#include "storage/file_names.h"
#include "storage/todo_format.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace ruru {

namespace {

constexpr std::string_view kMarker = ".sync-conflict-";

bool Digits(std::string_view text, std::size_t count)
{
    return text.size() == count &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool DeviceId(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

} // namespace

bool IsConflictCopyName(std::string_view name, std::string_view fileName)
{
    // The marker goes before the last extension; a name without one gets it at the end.
    const std::size_t dot = fileName.rfind('.');
    // A leading dot starts no extension: ".profile" is all stem. "list.vlr" splits into "list" and
    // ".vlr".
    const std::string_view stem =
        dot == std::string_view::npos || dot == 0 ? fileName : fileName.substr(0, dot);
    const std::string_view extension =
        stem.size() == fileName.size() ? std::string_view{} : fileName.substr(dot);
    // The length test keeps stem and extension from overlapping in the name, so the subtraction
    // below cannot wrap around.
    if (name.size() <= stem.size() + kMarker.size() + extension.size() || !name.starts_with(stem) ||
        !name.ends_with(extension))
        return false;
    std::string_view middle = name.substr(stem.size(), name.size() - stem.size() - extension.size());
    if (!middle.starts_with(kMarker))
        return false;
    // What remains looks like "20240501-093000-ABCDEF1": dashes at 8 and 15, and at least 17 bytes
    // so that one is left for the device.
    middle.remove_prefix(kMarker.size());
    // YYYYMMDD-HHMMSS-DEVICE
    if (middle.size() < 17 || middle[8] != '-' || middle[15] != '-')
        return false;
    return Digits(middle.substr(0, 8), 8) && Digits(middle.substr(9, 6), 6) && DeviceId(middle.substr(16));
}

std::vector<std::string> FindConflictCopies(const std::string& path)
{
    std::vector<std::string> copies;
    const std::string folder = FolderPart(path);
    const std::string fileName = FilePart(path);
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()),
                                                  &::closedir);
    if (!dir)
        return copies;
    while (const dirent* entry = ::readdir(dir.get())) {
        struct stat info {};
        if (IsConflictCopyName(entry->d_name, fileName) &&
            ::fstatat(::dirfd(dir.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode))
            copies.push_back(folder + entry->d_name);
    }
    // readdir gives no set order. The paths first differ in the fixed-width date and time, so byte
    // order is also time order.
    std::sort(copies.begin(), copies.end());
    return copies;
}

bool ReadConflictCopy(const std::string& path, RuruDocument& doc, std::string& why)
{
    // Done first, so that a copy that cannot be opened does not leave the old contents in doc.
    ClearDocument(doc);
    FileInput input;
    if (const OpenResult opened = OpenInput(path, MissingFile::Fail, input, Links::Refuse); !opened.ok) {
        why = opened.message;
        return false;
    }
    LineReader reader = MakeFileLineReader(input);
    if (!ParseTodo(reader, doc, input.size)) {
        why = "read error";
        return false;
    }
    return true;
}

} // namespace ruru
