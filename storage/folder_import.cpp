// Two steps: the walk finds the files that are not listed yet, then the tasks are made in one
// go. Knowing their number first, the list grows once, into memory asked for in large pages,
// instead of doubling its way up through tens of thousands of fresh pages -- which costs more
// than the walk on a virtual machine. The duplicate test is a hash index of the listed tasks'
// positions, built once per import instead of a scan of the list per file. Files of this
// import never need it among themselves: the walk reports a name once per folder, and each
// folder has a category of its own (its path), so no two of them share text and category.
#include "storage/folder_import.h"

#include "model/document_edits.h"
#include "model/undo_history.h"
#include "storage/file_names.h"
#include "storage/large_pages.h"
#include "storage/task_key_index.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ruru {

namespace {

// The files the walk found unlisted, in walk order: each name behind its length in one buffer
// that grows in large pages, and the folder of each run of files met in the same folder.
class PendingFiles {
public:
    struct Folder {
        std::string path;
        std::string category;
        std::size_t files = 0;
    };

    void StartFolder(const std::string& path, std::string category)
    {
        folders.push_back({path, std::move(category), 0});
    }
    // To the last folder started; the name is at most NAME_MAX bytes long.
    void Add(std::string_view name)
    {
        const auto length = static_cast<std::uint32_t>(name.size());
        char prefix[kLengthBytes];
        std::memcpy(prefix, &length, kLengthBytes);
        names.Append(std::string_view(prefix, kLengthBytes));
        names.Append(name);
        ++folders.back().files;
        ++count;
    }
    std::size_t Count() const { return count; }
    bool InLastFolder(const std::string& path) const
    {
        return !folders.empty() && folders.back().path == path;
    }
    const Folder& LastFolder() const { return folders.back(); }

    struct File {
        const Folder& folder;
        std::string_view name;
    };
    // How far reading the files back in the order added has got.
    struct Place {
        std::size_t folder = 0;
        std::size_t file = 0; // within that folder
        std::size_t at = 0;   // in the names buffer
    };
    // The file at `place`, which then moves on to the next; at most Count() calls.
    File Next(Place& place) const
    {
        while (place.file == folders[place.folder].files) {
            ++place.folder;
            place.file = 0;
        }
        const std::string_view all = names.View();
        std::uint32_t length = 0;
        std::memcpy(&length, all.data() + place.at, kLengthBytes);
        const File file{folders[place.folder], all.substr(place.at + kLengthBytes, length)};
        place.at += kLengthBytes + length;
        ++place.file;
        return file;
    }

private:
    static constexpr std::size_t kLengthBytes = sizeof(std::uint32_t);
    LargePageBuffer names;
    std::vector<Folder> folders; // one per run of files met in the same folder
    std::size_t count = 0;
};

class Importer {
public:
    Importer(RuruDocument& document, std::string importRoot, const FolderImportChoices& importChoices,
             const FolderImportHooks& importHooks)
        : doc(document), root(std::move(importRoot)), choices(importChoices), hooks(importHooks),
          listed(doc.tasks.Items())
    {
        for (const Category& category : doc.categories.items)
            categoryNames.insert(category.name);
        // Only tasks in a category this import can give are ever compared with. Their positions
        // are gathered first so that the index is sized once and the list read once.
        const auto& tasks = doc.tasks.Items();
        std::vector<std::uint32_t> candidates;
        for (std::uint32_t position = 0; position < tasks.size(); ++position) {
            if (CouldMatch(tasks[position].category))
                candidates.push_back(position);
        }
        listed.Reserve(candidates.size());
        for (const std::uint32_t position : candidates) {
            const Task& task = tasks[position];
            listed.Insert(position, KeyHash(TextHash(task.text), CategoryHash(task.category)));
        }
    }

    void AddCategoryOnce(const std::string& name)
    {
        if (!categoryNames.insert(name).second)
            return;
        newCategories.push_back(name);
        ++report.categoriesAdded;
        if (hooks.categoryAdded)
            hooks.categoryAdded(name);
    }

    void Walk()
    {
        FolderWalkHandlers handlers;
        handlers.file = [this](const std::string& folder, std::string_view name) { Found(folder, name); };
        handlers.folder = [this](const std::string& path) {
            AddCategoryOnce(RelativeFolderName(root, path));
        };
        handlers.skipped = hooks.skipped;
        handlers.progress = hooks.progress;
        handlers.progressInterval = hooks.progressInterval;
        report.walk = WalkFolder(root, choices.includeSubfolders, handlers);
    }

    // Each dropped file as the walk of its own folder would report it.
    void AddFiles(const std::vector<std::string>& paths)
    {
        std::unordered_set<std::string_view> named;
        for (const std::string& path : paths) {
            if (HasLineBreak(path)) {
                ++report.walk.lineBreakFiles;
                if (hooks.skipped)
                    hooks.skipped(WalkSkip::LineBreakFile, path);
                continue;
            }
            if (const NameFault fault = FileNameFault(path); fault != NameFault::None) {
                ++(fault == NameFault::NulByte ? report.refused.nulByte : report.refused.tooLong);
                continue;
            }
            const std::string folder = FolderPart(path);
            const std::string_view name = std::string_view(path).substr(folder.size());
            ++report.walk.files;
            if (!named.insert(name).second) {
                ++report.alreadyListed;
                continue;
            }
            root = folder; // each file's folder is the imported one, so its category is "/"
            Found(folder, name);
        }
        if (pending.Count() > 0 && choices.includeSubfolders)
            AddCategoryOnce(kImportRootCategory);
    }

    // The import's one change to the document: the categories met, then the tasks made.
    void Commit()
    {
        report.tasksAdded = pending.Count();
        if (pending.Count() == 0) {
            AppendImport(doc, std::move(newCategories), 0, {});
            return;
        }
        TaskList& tasks = doc.tasks;
        tasks.Reserve(tasks.Count() + pending.Count(), AdviseLargePages);
        HeapGrowthAdvice heap;
        PendingFiles::Place place;
        AppendImport(doc, std::move(newCategories), pending.Count(), [&](Task& task) {
            heap.Tick();
            const auto [in, name] = pending.Next(place);
            task.text = name;
            task.category = in.category;
            task.priority = choices.priority;
            task.completed = choices.markCompleted ? 1 : 0;
            task.externalFile.reserve(in.path.size() + name.size());
            task.externalFile.append(in.path).append(name);
        });
    }

    std::size_t Pending() const { return pending.Count(); }

    FolderImportReport report;

private:
    bool CouldMatch(const std::string& category) const
    {
        if (choices.includeSubfolders)
            return category.starts_with('/');
        return category == choices.category;
    }

    void Found(const std::string& folder, std::string_view name)
    {
        // A tree walked through open folders can go deeper than a path can name.
        if (name.size() > NAME_MAX || folder.size() + name.size() >= PATH_MAX) {
            ++report.refused.tooLong;
            return;
        }
        // The category of one folder's files is worked out once, not per file.
        if (!pending.InLastFolder(folder)) {
            std::string category =
                choices.includeSubfolders ? RelativeFolderName(root, folder) : choices.category;
            folderCategoryHash = CategoryHash(category);
            pending.StartFolder(folder, std::move(category));
        }
        const std::string& category = pending.LastFolder().category;
        // Nothing listed can match when no listed task has a category this import gives.
        if (listed.Count() != 0 &&
            listed.Contains(name, category, KeyHash(TextHash(name), folderCategoryHash))) {
            ++report.alreadyListed;
            return;
        }
        pending.Add(name);
    }

    RuruDocument& doc;
    std::string root;
    const FolderImportChoices& choices;
    const FolderImportHooks& hooks;
    TaskKeyIndex listed;
    std::unordered_set<std::string> categoryNames;
    std::vector<std::string> newCategories; // in the order met
    PendingFiles pending;
    std::uint64_t folderCategoryHash = 0;
};

} // namespace

std::string RelativeFolderName(std::string_view root, std::string_view folder)
{
    if (root.empty() || folder.size() < root.size())
        return std::string(folder);
    return std::string(folder.substr(root.size() - 1));
}

FolderImportReport ImportFolder(RuruDocument& doc, std::string root, const FolderImportChoices& choices,
                                const FolderImportHooks& hooks)
{
    root = WithTrailingSlash(std::move(root));
    Importer importer(doc, root, choices, hooks);
    if (choices.includeSubfolders)
        importer.AddCategoryOnce(kImportRootCategory);
    if (!root.empty())
        importer.Walk();
    importer.Commit();
    return importer.report;
}

FolderImportReport ImportFiles(RuruDocument& doc, const std::vector<std::string>& paths,
                               const FolderImportChoices& choices, const FolderImportHooks& hooks)
{
    Importer importer(doc, std::string(), choices, hooks);
    importer.AddFiles(paths);
    if (importer.Pending() == 0)
        return importer.report;
    const UndoGroup step(doc, "Drop Files");
    importer.Commit();
    return importer.report;
}

DroppedNames SortDroppedNames(std::vector<std::string> paths)
{
    DroppedNames sorted;
    for (std::string& path : paths) {
        struct stat entry {};
        if (FileNameFault(path) != NameFault::None)
            sorted.files.push_back(std::move(path));
        else if (::lstat(path.c_str(), &entry) != 0)
            ++sorted.missing;
        else if (std::error_code error; std::filesystem::is_directory(path, error))
            sorted.folders.push_back(std::move(path));
        else
            sorted.files.push_back(std::move(path));
    }
    return sorted;
}

std::string UnimportedFilesText(const FolderWalkCounts& counts, const RefusedNames& refused)
{
    const auto counted = [](std::size_t count, const char* one, const char* many) {
        return std::to_string(count) + " " + (count == 1 ? one : many);
    };
    std::string text;
    const auto paragraph = [&text](const std::string& what, bool one, const char* oneWhy,
                                   const char* manyWhy) {
        text +=
            (text.empty() ? "" : "\n\r") + what + " could not be imported:\n\r" + (one ? oneWhy : manyWhy);
    };
    std::string what;
    if (counts.lineBreakFiles > 0)
        what = counted(counts.lineBreakFiles, "file", "files");
    if (counts.lineBreakFolders > 0)
        what += (what.empty() ? "" : " and ") + counted(counts.lineBreakFolders, "folder", "folders");
    if (!what.empty())
        paragraph(what, counts.lineBreakFiles + counts.lineBreakFolders == 1,
                  "a name in its path holds a line break, which a to-do file cannot store.",
                  "a name in their paths holds a line break, which a to-do file cannot store.");
    const auto files = [&](std::size_t count, const char* oneWhy, const char* manyWhy) {
        if (count > 0)
            paragraph(counted(count, "file", "files"), count == 1, oneWhy, manyWhy);
    };
    files(refused.tooLong, "its path is longer than the file system allows.",
          "their paths are longer than the file system allows.");
    files(refused.nulByte, "its path holds a NUL byte, which no file name can.",
          "their paths hold a NUL byte, which no file name can.");
    files(refused.missing, "it does not exist.", "they do not exist.");
    files(refused.otherMachine, "it is on another computer.", "they are on another computer.");
    return text;
}

} // namespace ruru
