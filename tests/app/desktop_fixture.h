// The app fixture with the program folder and the user's freedesktop folders side by side in
// the test's own folder (so either can be made read-only alone), the program folder holding
// the pictures the desktop commands read (the About picture, the icons).
#pragma once

#include "tests/app/app_fixture.h"

#include <filesystem>
#include <string>

namespace ruru::testing {

// Copies data/about.bmp and data/icons/ of the source tree into a program folder.
inline void CopyProgramPictures(const std::string& programFolder)
{
    namespace fs = std::filesystem;
    const fs::path source = fs::path(RURU_SOURCE_DIR) / "data";
    fs::create_directories(programFolder + "data");
    fs::copy_file(source / "about.bmp", programFolder + "data/about.bmp",
                  fs::copy_options::overwrite_existing);
    fs::copy(source / "icons", programFolder + "data/icons",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

class DesktopTest : public AppTest {
protected:
    DesktopTest()
    {
        ctx.programFolder = folder.Path() + "program/";
        std::filesystem::create_directories(ctx.programFolder + "projects");
        ctx.userFolders = {folder.Path() + "home/share/", folder.Path() + "home/config/"};
        CopyProgramPictures(ctx.programFolder);
    }

    std::string SettingsFile() const { return ctx.programFolder + "data/config.dat"; }
    std::string DesktopEntry() const
    {
        return ctx.userFolders.dataHome + "applications/velorin-ruru.desktop";
    }
};

} // namespace ruru::testing
