#include "storage/todo_file.h"

#include "storage/file_names.h"
#include "storage/large_pages.h"
#include "storage/todo_format.h"

namespace ruru {

LoadStatus LoadDocument(RuruDocument& doc, const std::string& name, const std::string& programFolder,
                        bool fromCommandLine, MissingFile missing)
{
    if (fromCommandLine && !IsValidCommandLineName(name))
        return LoadStatus::InvalidName;
    ClearDocument(doc);
    const std::string folder = FolderPart(name);
    const std::string path = folder + FilePart(name);

    // Kept so that a failed read leaves them as they were.
    std::string header = std::move(doc.header);
    std::string projectName = std::move(doc.projectName);
    const std::int32_t taskCounter = doc.taskCounter;

    FileInput input;
    bool read = OpenInput(ResolvePath(programFolder, path), missing, input).ok;
    if (read) {
        LineReader reader = MakeFileLineReader(input);
        const LargePageHeap heap(input.size);
        read = ParseTodo(reader, doc, input.size);
    }
    if (!read) {
        ClearDocument(doc);
        doc.header = std::move(header);
        doc.projectName = std::move(projectName);
        doc.taskCounter = taskCounter;
        doc.path = kUnnamed;
        doc.folder.clear();
        return LoadStatus::Unreadable;
    }
    doc.path = path;
    doc.folder = folder;
    doc.modified = 0;
    return LoadStatus::Loaded;
}

WriteResult WriteDocument(RuruDocument& doc, const std::string& programFolder)
{
    const std::string target = ResolvePath(programFolder, doc.path);
    const std::string unstorable = FindUnstorableText(doc);
    if (!unstorable.empty())
        return {false, "Cannot save " + target + ": " + unstorable +
                           " holds a line break or NUL byte, which the file cannot store"};

    const bool noHeader = doc.header.empty();
    const bool noName = doc.projectName.empty();
    if (noHeader)
        doc.header = kFileHeader;
    if (noName)
        doc.projectName = kUnnamed;
    WriteResult result =
        ReplaceFile(target, [&doc](const ChunkWrite& write) { return FormatTodo(doc, write); });
    if (!result.ok) {
        if (noHeader)
            doc.header.clear();
        if (noName)
            doc.projectName.clear();
        return result;
    }
    doc.modified = 0;
    return result;
}

} // namespace ruru
