// Two steps: the walk finds the files that are not listed yet, then the tasks are made in one
// go. Knowing their number first, the list grows once, into memory asked for in large pages,
// instead of doubling its way up through tens of thousands of fresh pages -- which costs more
// than the walk on a virtual machine. The duplicate test is a hash index of task positions,
// built once per import instead of a scan of the list per file.
#include "storage/folder_import.h"

#include "storage/large_pages.h"
#include "storage/task_key_index.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ruru {

namespace {

// Heap bytes of a string of this length: none while it fits inside the string itself.
std::size_t StringBytes(std::size_t length)
{
    constexpr std::size_t kInline = 15;
    constexpr std::size_t kChunkOverhead = 8 + 15;
    return length <= kInline ? 0 : (length + 1 + kChunkOverhead) & ~std::size_t{15};
}

// The files the walk found unlisted, in walk order, packed: a name and the folder it was met in.
struct PendingFiles {
    struct Folder {
        std::string path;
        std::string category;
    };
    std::string names; // back to back
    std::vector<std::size_t> nameEnds;
    std::vector<std::uint32_t> folderOf; // index into folders
    std::vector<Folder> folders;         // one per run of files met in the same folder
    std::size_t stringBytes = 0;         // heap bytes the new tasks' strings will take

    std::size_t Count() const { return nameEnds.size(); }
    std::string_view Name(std::size_t file) const
    {
        const std::size_t begin = file == 0 ? 0 : nameEnds[file - 1];
        return std::string_view(names).substr(begin, nameEnds[file] - begin);
    }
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
        // Only tasks in a category this import can give are ever compared with.
        const auto& tasks = doc.tasks.Items();
        std::size_t candidates = 0;
        for (const Task& task : tasks)
            candidates += CouldMatch(task.category) ? 1 : 0;
        listed.Reserve(candidates);
        for (std::uint32_t position = 0; position < tasks.size(); ++position) {
            const Task& task = tasks[position];
            if (CouldMatch(task.category))
                listed.Insert(position, KeyHash(TextHash(task.text), CategoryHash(task.category)));
        }
    }

    void AddCategoryOnce(const std::string& name)
    {
        if (!categoryNames.insert(name).second)
            return;
        doc.categories.Last();
        doc.categories.Add().name = name;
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

    void MakeTasks()
    {
        if (pending.Count() == 0)
            return;
        TaskList& tasks = doc.tasks;
        const std::size_t total = tasks.Count() + pending.Count();
        const LargePageHeap heap(total * (sizeof(Task) + sizeof(std::int32_t) + sizeof(std::int8_t)) +
                                 pending.stringBytes +
                                 TaskKeyIndex::BytesFor(listed.Count() + pending.Count()));
        const HeapOnlyBlocks fromHeap;
        tasks.Reserve(total);
        listed.Reserve(listed.Count() + pending.Count());
        std::uint32_t folderIndex = UINT32_MAX;
        std::uint64_t categoryHash = 0;
        for (std::size_t file = 0; file < pending.Count(); ++file) {
            const PendingFiles::Folder& folder = pending.folders[pending.folderOf[file]];
            if (pending.folderOf[file] != folderIndex) {
                folderIndex = pending.folderOf[file];
                categoryHash = CategoryHash(folder.category);
            }
            const std::string_view name = pending.Name(file);
            const std::uint64_t keyHash = KeyHash(TextHash(name), categoryHash);
            // Only a file this import already added can match now: a name the file system
            // listed twice while the folder changed under the walk.
            if (listed.Contains(name, folder.category, keyHash)) {
                ++report.alreadyListed;
                continue;
            }
            tasks.AppendWith([&](Task& task) {
                task.text = name;
                task.category = folder.category;
                task.priority = choices.priority;
                task.completed = choices.markCompleted ? 1 : 0;
                task.externalFile.reserve(folder.path.size() + name.size());
                task.externalFile.append(folder.path).append(name);
                return true;
            });
            listed.Insert(static_cast<std::uint32_t>(tasks.Count() - 1), keyHash);
            ++report.tasksAdded;
        }
    }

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
        // The category of one folder's files is worked out once, not per file.
        if (pending.folders.empty() || folder != pending.folders.back().path) {
            std::string category =
                choices.includeSubfolders ? RelativeFolderName(root, folder) : choices.category;
            folderCategoryHash = CategoryHash(category);
            pending.folders.push_back({folder, std::move(category)});
        }
        const PendingFiles::Folder& current = pending.folders.back();
        if (listed.Contains(name, current.category, KeyHash(TextHash(name), folderCategoryHash))) {
            ++report.alreadyListed;
            return;
        }
        pending.names.append(name);
        pending.nameEnds.push_back(pending.names.size());
        pending.folderOf.push_back(static_cast<std::uint32_t>(pending.folders.size() - 1));
        pending.stringBytes += StringBytes(name.size()) + StringBytes(current.category.size()) +
                               StringBytes(folder.size() + name.size()) +
                               StringBytes(choices.priority.size());
    }

    RuruDocument& doc;
    std::string root;
    const FolderImportChoices& choices;
    const FolderImportHooks& hooks;
    TaskKeyIndex listed;
    std::unordered_set<std::string> categoryNames;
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
    if (!root.empty() && root.back() != '/')
        root.push_back('/');
    Importer importer(doc, root, choices, hooks);
    if (choices.includeSubfolders)
        importer.AddCategoryOnce(kImportRootCategory);
    if (!root.empty()) {
        importer.Walk();
        importer.MakeTasks();
    }
    doc.tasks.Traversed();
    doc.categories.Traversed();
    doc.modified = 1;
    return importer.report;
}

std::string UnimportedFilesText(const FolderWalkCounts& counts)
{
    const auto counted = [](std::size_t count, const char* one, const char* many) {
        return std::to_string(count) + " " + (count == 1 ? one : many);
    };
    std::string what;
    if (counts.lineBreakFiles > 0)
        what = counted(counts.lineBreakFiles, "file", "files");
    if (counts.lineBreakFolders > 0)
        what += (what.empty() ? "" : " and ") + counted(counts.lineBreakFolders, "folder", "folders");
    if (what.empty())
        return what;
    const bool one = counts.lineBreakFiles + counts.lineBreakFolders == 1;
    return what + " could not be imported:\n\ra name in " + (one ? "its path" : "their paths") +
           " holds a line break, which a to-do file cannot store.";
}

} // namespace ruru
