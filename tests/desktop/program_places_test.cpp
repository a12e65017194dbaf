// Where settings and projects go: the program folder while it can be written (a portable copy),
// the user's freedesktop folders when it cannot (a system-wide install).
#include "desktop/program_places.h"
#include "storage/settings_file.h"
#include "tests/storage/read_only_folder.h"
#include "tests/storage/temp_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace ruru {
namespace {

using test::ReadBytes;
using test::ReadOnlyFolder;
using test::TempFolder;
using test::WriteBytes;

class ProgramPlaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(program());
        std::filesystem::create_directories(program() + "data");
    }
    std::string program() const { return temp.Slash() + "program/"; }
    std::string configHome() const { return temp.Slash() + "config/"; }
    std::string dataHome() const { return temp.Slash() + "share/"; }
    std::string userSettings() const { return configHome() + "velorin-ruru/config.dat"; }

    TempFolder temp;
};

TEST_F(ProgramPlaces, AWritableProgramFolderKeepsItsOwnPlaces)
{
    EXPECT_EQ(SettingsFilePath(program(), configHome()), program() + "data/config.dat");
    EXPECT_EQ(ProjectsFolderPath(program(), dataHome()), program() + "projects/");
    Settings settings;
    settings.imageOnTop = 1;
    ASSERT_EQ(WriteSettings(settings, SettingsFileToUse(program(), configHome())), SettingsStatus::Ok);
    EXPECT_EQ(ReadBytes(program() + "data/config.dat"), FormatSettings(settings));
    EXPECT_FALSE(std::filesystem::exists(configHome()));
}

TEST_F(ProgramPlaces, AReadOnlyDataFolderSendsTheSettingsToTheUsersConfigFolder)
{
    WriteBytes(program() + "data/config.dat", "IMAGEONTOP\r\n1\r\nENDFILE\r\n");
    const ReadOnlyFolder readOnly(program() + "data");
    if (!readOnly.ok)
        GTEST_SKIP() << readOnly.why;

    EXPECT_EQ(SettingsFilePath(program(), configHome()), userSettings());
    // The first start of a system-wide install: no file yet, none of the program folder's is
    // taken over, and reading succeeds by creating the user's one.
    Settings settings;
    ASSERT_EQ(ReadSettings(settings, SettingsFileToUse(program(), configHome())), SettingsStatus::Ok);
    EXPECT_EQ(settings, Settings{});
    EXPECT_TRUE(std::filesystem::exists(userSettings()));

    settings.videoOnTop = 1;
    ASSERT_EQ(WriteSettings(settings, SettingsFileToUse(program(), configHome())), SettingsStatus::Ok);
    EXPECT_EQ(ReadBytes(userSettings()), FormatSettings(settings));
    Settings readBack;
    ASSERT_EQ(ReadSettings(readBack, SettingsFileToUse(program(), configHome())), SettingsStatus::Ok);
    EXPECT_EQ(readBack, settings);
    EXPECT_EQ(ReadBytes(program() + "data/config.dat"), "IMAGEONTOP\r\n1\r\nENDFILE\r\n");
}

TEST_F(ProgramPlaces, AReadOnlyProgramFolderSendsTheProjectsToTheUsersDataFolder)
{
    std::filesystem::remove(program() + "data");
    const ReadOnlyFolder readOnly(program());
    if (!readOnly.ok)
        GTEST_SKIP() << readOnly.why;
    EXPECT_EQ(ProjectsFolderPath(program(), dataHome()), dataHome() + "velorin-ruru/projects/");
    // No data folder and no way to make one: the settings go to the user's folder as well.
    EXPECT_EQ(SettingsFilePath(program(), configHome()), userSettings());
}

TEST_F(ProgramPlaces, WithoutKnownUserFoldersTheProgramFolderStaysThePlace)
{
    const ReadOnlyFolder readOnly(program() + "data");
    if (!readOnly.ok)
        GTEST_SKIP() << readOnly.why;
    EXPECT_EQ(SettingsFilePath(program(), ""), program() + "data/config.dat");
    Settings settings;
    EXPECT_EQ(WriteSettings(settings, SettingsFileToUse(program(), "")), SettingsStatus::CannotOpen);
}

TEST_F(ProgramPlaces, AMissingDataFolderInAWritableProgramFolderIsReportedAsBefore)
{
    std::filesystem::remove(program() + "data");
    EXPECT_EQ(SettingsFilePath(program(), configHome()), program() + "data/config.dat");
    Settings settings;
    EXPECT_EQ(ReadSettings(settings, SettingsFileToUse(program(), configHome())), SettingsStatus::CannotOpen);
}

TEST(UserFolders, ComeFromTheEnvironmentAndIgnoreRelativeValues)
{
    const struct {
        const char* home;
        const char* data;
        const char* config;
        UserFolders expected;
    } cases[] = {
        {"/home/u", nullptr, nullptr, {"/home/u/.local/share/", "/home/u/.config/"}},
        {"/home/u/", "/x/data", "/x/config/", {"/x/data/", "/x/config/"}},
        {"/home/u", "relative/data", "", {"/home/u/.local/share/", "/home/u/.config/"}},
        {"/", nullptr, nullptr, {"/.local/share/", "/.config/"}},
    };
    const auto set = [](const char* name, const char* value) {
        if (value == nullptr)
            ::unsetenv(name);
        else
            ::setenv(name, value, 1);
    };
    const std::string home = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
    for (const auto& c : cases) {
        set("HOME", c.home);
        set("XDG_DATA_HOME", c.data);
        set("XDG_CONFIG_HOME", c.config);
        const UserFolders folders = UserFoldersFromEnvironment();
        EXPECT_EQ(folders.dataHome, c.expected.dataHome) << c.home;
        EXPECT_EQ(folders.configHome, c.expected.configHome) << c.home;
    }
    set("HOME", home.c_str());
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace ruru
