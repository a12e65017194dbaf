// The production launcher: a detached process started from an argument vector, so no
// shell ever parses a file name.
#include "platform/qt_text.h"
#include "platform/shell.h"

#include <QProcess>
#include <QStringList>

namespace ruru::platform {

namespace {

struct XdgLauncher final : ShellLauncher {
    void StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& workingFolder) override
    {
        QStringList list;
        for (const std::string& argument : arguments)
            list.append(ToQString(argument));
        // The outcome is not awaited and not reported, as with the desktop's own opener.
        QProcess::startDetached(ToQString(program), list, ToQString(workingFolder));
    }
};

} // namespace

std::unique_ptr<ShellLauncher> CreateXdgLauncher()
{
    return std::make_unique<XdgLauncher>();
}

} // namespace ruru::platform
