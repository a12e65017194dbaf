/*
 * Loads and packs into a StartFile of its own, touching no window; a failed load leaves `rows`
 * empty.
 */
#include "app/start_file.h"

#include "view/task_rows.h"

namespace ruru {

std::future<StartFile> BeginStartFileLoad(const std::string& name, const std::string& programFolder,
                                          bool onThread)
{
    const auto policy = onThread ? std::launch::async | std::launch::deferred : std::launch::deferred;
    // Both names are captured by copy, since the work may run after the caller's strings are gone.
    return std::async(policy, [name, programFolder] {
        StartFile file;
        file.name = name;
        file.status =
            LoadDocument(file.doc, name, programFolder, true, MissingFile::Fail, &file.stamp, &file.base);
        if (file.status == LoadStatus::Loaded)
            file.rows = PackTaskRows(file.doc.tasks.Items(), nullptr);
        return file;
    });
}

} // namespace ruru
