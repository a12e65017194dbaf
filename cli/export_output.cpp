/*
 * Decides which tasks a filter lets through and turns an attached file's path into a
 * percent-encoded link target.
 */
#include "cli/export_output.h"

#include "desktop/xml_text.h"

namespace ruru {

bool ShownUnder(const Task& task, const std::string& filter)
{
    return filter == kAllCategories || task.category == filter;
}

std::string FileLinkTarget(std::string_view path)
{
    const std::string encoded = PercentEncoded(path);
    return path.starts_with('/') ? "file://" + encoded : encoded;
}

} // namespace ruru
