#include "storage/attached_file.h"

#include "storage/file_names.h"

#include <sys/stat.h>
#include <unistd.h>

namespace ruru {

std::string RemovableAttachedFile(std::string_view programFolder, std::string_view path)
{
    if (path.empty())
        return {};
    std::string target = ResolvePath(programFolder, path);
    // lstat, not stat: a link is judged by itself, so a link to a folder is still removable
    // and a folder behind a link is never touched.
    struct stat info {};
    if (::lstat(target.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
        return {};
    return target;
}

bool RemoveAttachedFile(std::string_view programFolder, std::string_view path)
{
    const std::string target = RemovableAttachedFile(programFolder, path);
    return !target.empty() && ::unlink(target.c_str()) == 0;
}

} // namespace ruru
