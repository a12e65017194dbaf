// The duplicate test is a hash set built once per import, so a large list costs one pass
// instead of a scan per file. It holds positions in the task list, not copies of texts: the
// tasks stay the only owner of their strings and the set stays small.
#include "storage/folder_import.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ruru {

namespace {

struct TaskKey {
    std::string_view text;
    std::string_view category;
};

std::size_t HashKey(const TaskKey& key)
{
    const std::size_t text = std::hash<std::string_view>{}(key.text);
    const std::size_t category = std::hash<std::string_view>{}(key.category);
    return text ^ (category + 0x9e3779b97f4a7c15ULL + (text << 6) + (text >> 2));
}

// Hash and equality of task positions, looked up by (text, category) without building a task.
struct KeyOps {
    using is_transparent = void;
    const std::vector<Task>* tasks;

    TaskKey Key(std::uint32_t position) const
    {
        const Task& task = (*tasks)[position];
        return {task.text, task.category};
    }
    std::size_t operator()(std::uint32_t position) const { return HashKey(Key(position)); }
    std::size_t operator()(const TaskKey& key) const { return HashKey(key); }
    bool operator()(std::uint32_t a, std::uint32_t b) const { return (*this)(Key(a), Key(b)); }
    bool operator()(const TaskKey& a, std::uint32_t b) const { return (*this)(a, Key(b)); }
    bool operator()(std::uint32_t a, const TaskKey& b) const { return (*this)(Key(a), b); }
    bool operator()(const TaskKey& a, const TaskKey& b) const
    {
        return a.text == b.text && a.category == b.category;
    }
};

using TaskKeySet = std::unordered_set<std::uint32_t, KeyOps, KeyOps>;

class Importer {
public:
    Importer(RuruDocument& document, std::string importRoot, const FolderImportChoices& importChoices,
             const FolderImportHooks& importHooks)
        : doc(document), root(std::move(importRoot)), choices(importChoices), hooks(importHooks),
          listed(0, KeyOps{&doc.tasks.Items()}, KeyOps{&doc.tasks.Items()})
    {
        for (const Category& category : doc.categories.items)
            categoryNames.insert(category.name);
        // Only tasks in a category this import can give are ever compared with.
        const auto& tasks = doc.tasks.Items();
        listed.reserve(tasks.size());
        for (std::uint32_t position = 0; position < tasks.size(); ++position) {
            if (CouldMatch(tasks[position].category))
                listed.insert(position);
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
        handlers.file = [this](const std::string& folder, std::string_view name) { AddFile(folder, name); };
        handlers.folder = [this](const std::string& path) {
            AddCategoryOnce(RelativeFolderName(root, path));
        };
        handlers.skipped = hooks.skipped;
        handlers.progress = hooks.progress;
        handlers.progressInterval = hooks.progressInterval;
        report.walk = WalkFolder(root, choices.includeSubfolders, handlers);
    }

    FolderImportReport report;

private:
    bool CouldMatch(const std::string& category) const
    {
        if (choices.includeSubfolders)
            return category.starts_with('/');
        return category == choices.category;
    }

    void AddFile(const std::string& folder, std::string_view name)
    {
        // The category of one folder's files is worked out once, not per file.
        if (folder != lastFolder) {
            lastFolder = folder;
            folderCategory = choices.includeSubfolders ? RelativeFolderName(root, folder) : choices.category;
        }
        if (listed.find(TaskKey{name, folderCategory}) != listed.end()) {
            ++report.alreadyListed;
            return;
        }
        doc.tasks.AppendWith([&](Task& task) {
            task.text = name;
            task.category = folderCategory;
            task.priority = choices.priority;
            task.completed = choices.markCompleted ? 1 : 0;
            task.externalFile.reserve(folder.size() + name.size());
            task.externalFile.append(folder).append(name);
            return true;
        });
        listed.insert(static_cast<std::uint32_t>(doc.tasks.Count() - 1));
        ++report.tasksAdded;
    }

    RuruDocument& doc;
    std::string root;
    const FolderImportChoices& choices;
    const FolderImportHooks& hooks;
    TaskKeySet listed;
    std::unordered_set<std::string> categoryNames;
    std::string lastFolder;
    std::string folderCategory;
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
    if (!root.empty())
        importer.Walk();
    doc.tasks.Traversed();
    doc.categories.Traversed();
    doc.modified = 1;
    return importer.report;
}

} // namespace ruru
