/*
 * Moves one document between memory and its file, and keeps its path, folder and modified flag in
 * step with the outcome. Loading clears the document and streams the file through the parser,
 * tapping the same bytes for a stamp and a kept copy when asked. Saving checks the texts, fills in
 * default names and formats into an atomic replacement, tapping the bytes on their way out. The
 * caller's stamp and copy change only once a save has succeeded.
 */
#include "storage/todo_file.h"

#include "storage/file_names.h"
#include "storage/todo_format.h"

#include <memory>

namespace ruru {

LoadStatus LoadDocument(RuruDocument& doc, const std::string& name, const std::string& programFolder,
                        bool fromCommandLine, MissingFile missing, FileStamp* stamp, BaseFile* base,
                        bool* completeList)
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

    const std::string resolved = ResolvePath(programFolder, path);
    FileInput input;
    StampCounter counter;
    bool complete = true;
    bool read = OpenInput(resolved, missing, input).ok;
    if (read) {
        LineReader reader = MakeFileLineReader(input);
        // Both taps are attached before the first line is read, so that they see the input from
        // its first byte.
        if (stamp != nullptr)
            CountReads(reader, counter);
        if (base != nullptr)
            KeepReads(reader, *base, input.size);
        // The parser may stop after the last announced task with input left over. A stamp or kept
        // copy stands for the whole file, so the rest is read as well; a plain load skips that.
        const bool wholeFile = stamp != nullptr || base != nullptr;
        read = ParseTodo(reader, doc, input.size, &complete) && (!wholeFile || ReadRest(reader));
    }
    if (!read) {
        if (stamp != nullptr)
            *stamp = FileStamp{};
        if (base != nullptr)
            *base = BaseFile{};
        // Parsing may have stopped halfway, so the partial lists are dropped before the saved
        // fields go back.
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
    doc.modified = false;
    if (stamp != nullptr)
        *stamp = FileStamp{resolved, counter.size, counter.checksum, complete};
    if (completeList != nullptr)
        *completeList = complete;
    return LoadStatus::Loaded;
}

std::string NotAListQuestion(const std::string& name)
{
    return name + " was not a Velorin Ruru list when it was opened. Saving replaces everything it holds. "
                  "Replace it?";
}

WriteResult WriteDocument(RuruDocument& doc, const std::string& programFolder, FileStamp* stamp,
                          BaseFile* base)
{
    const std::string target = ResolvePath(programFolder, doc.path);
    // Checked before doc is changed: a text with a line end inside would read back as two lines
    // and shift every field after it.
    const std::string unstorable = FindUnstorableText(doc);
    if (!unstorable.empty())
        return {false, "Cannot save " + target + ": " + unstorable +
                           " holds a line break or NUL byte, which the file cannot store"};

    // Remembered so that a failed save can empty these fields again. The defaults must be in doc
    // during the save, as FormatTodo writes from it.
    const bool noHeader = doc.header.empty();
    const bool noName = doc.projectName.empty();
    if (noHeader)
        doc.header = kFileHeader;
    if (noName)
        doc.projectName = kUnnamed;
    StampCounter counter;
    std::unique_ptr<LargePageBuffer> written;
    if (base != nullptr) {
        // Collected apart from `base`, which a failed save must leave alone. The room reserved is
        // the last copy plus 1/64: 6400 bytes give 6500.
        written = std::make_unique<LargePageBuffer>();
        // A save mostly writes what the last one did, give or take a few tasks.
        if (base->Kept())
            written->Reserve(base->bytes->View().size() + base->bytes->View().size() / 64);
    }
    // Each piece is counted and copied before it is written; if the write then fails, both tallies
    // are simply dropped.
    WriteResult result = ReplaceFile(target, [&doc, &counter, &written](const ChunkWrite& write) {
        return FormatTodo(doc, [&](std::string_view bytes) {
            counter.Add(bytes);
            if (written)
                written->Append(bytes);
            return write(bytes);
        });
    });
    if (!result.ok) {
        if (noHeader)
            doc.header.clear();
        if (noName)
            doc.projectName.clear();
        return result;
    }
    doc.modified = false;
    if (stamp != nullptr)
        *stamp = FileStamp{target, counter.size, counter.checksum};
    if (base != nullptr) {
        written->ShrinkToFit();
        base->bytes = std::move(written);
    }
    return result;
}

} // namespace ruru
