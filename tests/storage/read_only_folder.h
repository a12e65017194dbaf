// Makes a folder unwritable for this process while the object lives. Permission bits do it
// for an ordinary user; root passes them, so then the folder is made immutable instead (which
// binds root too, given CAP_LINUX_IMMUTABLE and a file system with the flag). When neither
// works, `ok` is false and the test skips with `why`.
#pragma once

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruru::test {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::filesystem::path folderPath) : folder(std::move(folderPath))
    {
        ::chmod(folder.c_str(), 0555);
        if (WritesRefused()) {
            ok = true;
            return;
        }
        immutable = SetImmutable(true);
        ok = immutable && WritesRefused();
        if (!ok)
            why = "neither permission bits nor the immutable flag stop this process from writing in " +
                  folder.string();
    }
    ~ReadOnlyFolder()
    {
        if (immutable)
            SetImmutable(false);
        ::chmod(folder.c_str(), 0755);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool ok = false;
    std::string why;

private:
    bool WritesRefused() const
    {
        const std::string probe = (folder / ".write-probe").string();
        const int fd = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
        if (fd < 0)
            return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }

    bool SetImmutable(bool on) const
    {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::filesystem::path folder;
    bool immutable = false;
};

} // namespace ruru::test
