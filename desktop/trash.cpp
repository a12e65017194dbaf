/*
 * Moves a file into a trash folder by rename, which works only within one file system, so device
 * numbers decide which trash is used. MoveToTrash creates the folders, has ReserveName write the
 * info file under a free name, then renames the file to that name. Making the info file first is
 * what claims the name; a failed rename removes it again. The folder and name helpers leave their
 * reason in errno.
 */
#include "desktop/trash.h"

#include "desktop/xml_text.h"
#include "storage/file_names.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruru {

namespace {

TrashResult Failure(const std::string& what, int error)
{
    return {false, what + ": " + std::strerror(error)};
}

bool MakeFolder(const std::string& folder)
{
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Creates each missing folder of the chain, the trash's own ones private to the user.
bool MakeFolders(const std::string& folder)
{
    // Starting at 1 passes over the leading slash: "/a/b" makes "/a" here and "/a/b" after the
    // loop. Folders already there count as made.
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        if (!MakeFolder(folder.substr(0, slash)))
            return false;
    }
    return MakeFolder(folder);
}

std::string LocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The top folder of the mount that holds `path`: the last folder up the chain on its device.
std::string MountTop(const std::string& path, dev_t device)
{
    std::string top = FolderPart(path);
    // For "/mnt/usb/docs/a.txt" on a stick mounted at "/mnt/usb", top goes from "/mnt/usb/docs/"
    // to "/mnt/usb/" and stops there, because "/mnt/" is on another device.
    while (top.size() > 1) {
        std::string up = FolderPart(top.substr(0, top.size() - 1));
        struct stat info {};
        if (up.empty() || ::stat(up.c_str(), &info) != 0 || info.st_dev != device)
            break;
        top = std::move(up);
    }
    return top;
}

// name, name.2.ext, name.3.ext...: the first whose info file can be made here, made.
bool ReserveName(const std::string& trash, const std::string& fileName, const std::string& info,
                 std::string& name)
{
    const std::size_t dot = fileName.rfind('.');
    // A dot in front is no extension: ".profile" becomes ".profile.2", while "a.tar.gz" becomes
    // "a.tar.2.gz".
    const bool hasExtension = dot != std::string::npos && dot > 0;
    const std::string stem = hasExtension ? fileName.substr(0, dot) : fileName;
    const std::string extension = hasExtension ? fileName.substr(dot) : std::string();
    for (int number = 1; number < 10000; ++number) {
        name = number == 1 ? fileName : stem + "." + std::to_string(number) + extension;
        struct stat info_ {};
        // A trashed file without an info file still blocks its name, since the later rename would
        // replace it.
        if (::lstat((trash + "files/" + name).c_str(), &info_) == 0)
            continue;
        const std::string infoPath = trash + "info/" + name + ".trashinfo";
        // O_EXCL joins the test and the creation, so two programs cannot both claim one name.
        const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool written = ::write(fd, info.data(), info.size()) == static_cast<ssize_t>(info.size());
        if (::close(fd) != 0 || !written) {
            ::unlink(infoPath.c_str());
            return false;
        }
        return true;
    }
    // Set for the caller's message, as a successful lstat leaves errno unset.
    errno = EEXIST;
    return false;
}

} // namespace

TrashResult MoveToTrash(const std::string& path, const std::string& dataHome)
{
    struct stat file {};
    // lstat looks at a symbolic link itself, so the link is trashed and not its target.
    if (path.empty() || path.front() != '/' || ::lstat(path.c_str(), &file) != 0)
        return Failure(path, path.empty() || path.front() != '/' ? EINVAL : errno);
    // Without a home there is no trash of the user's to find it in.
    if (dataHome.empty())
        return {false, "no trash folder is known: neither XDG_DATA_HOME nor HOME is set"};
    std::string trash = WithTrailingSlash(dataHome) + "Trash/";
    struct stat home {};
    // The home trash is given up when it cannot be made or lies on another device than the file.
    if (!MakeFolders(trash.substr(0, trash.size() - 1)) || ::stat(trash.c_str(), &home) != 0 ||
        home.st_dev != file.st_dev)
        trash = MountTop(path, file.st_dev) + ".Trash-" + std::to_string(::getuid()) + "/";
    if (!MakeFolder(trash.substr(0, trash.size() - 1)) || !MakeFolder(trash + "files") ||
        !MakeFolder(trash + "info"))
        return Failure(trash, errno);

    const std::string info =
        "[Trash Info]\nPath=" + PercentEncoded(path) + "\nDeletionDate=" + LocalTimeNow() + "\n";
    std::string name;
    if (!ReserveName(trash, FilePart(path), info, name))
        return Failure(trash + "info/", errno);
    if (::rename(path.c_str(), (trash + "files/" + name).c_str()) != 0) {
        // Kept before unlink, which may overwrite errno.
        const int error = errno;
        ::unlink((trash + "info/" + name + ".trashinfo").c_str());
        return Failure(path, error);
    }
    return {true, {}};
}

} // namespace ruru
