// The settings rules as one table of file texts, plus the create, fail and rewrite cases on disk.
#include "storage/settings_file.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

namespace ruru {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Feeds the text in chunks of 3 bytes, so keywords and CR LF pairs fall across chunk borders.
// `start` is taken by value and handed back after parsing, which lets a test see that options the
// text does not name kept the values they came in with.
Settings Parse(std::string_view bytes, Settings start = {})
{
    LineReader reader = MakeMemoryLineReader(bytes, 3);
    EXPECT_TRUE(ParseSettings(reader, start));
    return start;
}

// Default settings with one option changed. The field is picked by a member pointer, so an
// expected value in the table names just the option its input should touch.
Settings With(std::int8_t Settings::*field, std::int8_t value)
{
    Settings settings;
    settings.*field = value;
    return settings;
}

TEST(SettingsFile, ReadingRules)
{
    // An expected `{}` means the defaults, all zero. Values keep their low byte: 257 is 0x101 and
    // gives 1, 256 is 0x100 and gives 0, the default again. In the last case the CR takes the X as
    // the second half of its line end, so the next line reads as ENDFILE. Where ENDFILE follows a
    // keyword it is used up as that keyword's value, reads as 0, and no longer ends the file.
    const struct {
        const char* what;
        std::string input;
        Settings expected;
    } cases[] = {
        {"only ENDFILE", "ENDFILE\r\n", {}},
        {"one keyword", "IMAGEONTOP\r\n1\r\nENDFILE\r\n", With(&Settings::imageOnTop, 1)},
        {"lower case is no keyword", "imageontop\r\n1\r\nENDFILE\r\n", {}},
        {"trailing blank is no keyword", "IMAGEONTOP \r\n1\r\nENDFILE\r\n", {}},
        {"value with blank", "VIDEOONTOP\r\n 1\r\n", With(&Settings::videoOnTop, 1)},
        {"value with text after", "VIDEOONTOP\r\n1abc\r\n", With(&Settings::videoOnTop, 1)},
        {"value of letters", "VIDEOONTOP\r\nabc\r\n", {}},
        {"negative value", "ASSOCIATEVLR\r\n-1\r\n", With(&Settings::associateOnStartup, -1)},
        {"257 keeps the low byte", "USEINTERNALSOUNDPLAYER\r\n257\r\n",
         With(&Settings::useInternalSoundPlayer, 1)},
        {"256 keeps the low byte", "USEINTERNALSOUNDPLAYER\r\n256\r\n", {}},
        {"last occurrence wins", "IMAGEONTOP\r\n1\r\nIMAGEONTOP\r\n0\r\n", {}},
        {"unknown keyword, then ENDFILE ends", "UNKNOWN\r\nENDFILE\r\nIMAGEONTOP\r\n1\r\n", {}},
        {"keyword takes ENDFILE as its value and reading goes on",
         "IMAGEONTOP\r\nENDFILE\r\nVIDEOONTOP\r\n1\r\n", With(&Settings::videoOnTop, 1)},
        {"a stray value line is skipped", "7\r\nUSEINTERNALIMAGEVIEWER\r\n1\r\n",
         With(&Settings::useInternalImageViewer, 1)},
        {"nothing after ENDFILE is read", "ENDFILE\r\nIMAGEONTOP\r\n1\r\n", {}},
        {"end without ENDFILE keeps what was read", "USEINTERNALVIDEOVIEWER\r\n1",
         With(&Settings::useInternalVideoViewer, 1)},
        {"empty file", "", {}},
        {"LF and CR line ends", "IMAGEONTOP\n1\rXENDFILE", With(&Settings::imageOnTop, 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.input), c.expected) << c.what;

    // Options the file does not name keep their values.
    EXPECT_EQ(Parse("ENDFILE\r\n", With(&Settings::videoOnTop, 1)), With(&Settings::videoOnTop, 1));
}

// Six options with a keyword line and a value line each, plus ENDFILE, make the thirteen lines.
TEST(SettingsFile, WritesThirteenLinesInTheFixedOrder)
{
    Settings settings;
    settings.useInternalImageViewer = 1;
    // -1 shows that the value is written as a signed number and not as 255.
    settings.associateOnStartup = -1;
    settings.videoOnTop = 1;
    EXPECT_EQ(FormatSettings(settings),
              "USEINTERNALIMAGEVIEWER\r\n1\r\nUSEINTERNALVIDEOVIEWER\r\n0\r\n"
              "USEINTERNALSOUNDPLAYER\r\n0\r\nIMAGEONTOP\r\n0\r\nVIDEOONTOP\r\n1\r\n"
              "ASSOCIATEVLR\r\n-1\r\nENDFILE\r\n");
    // The writer's own output must read back to equal settings, so both directions have to agree
    // on keywords and number form.
    EXPECT_EQ(Parse(FormatSettings(settings)), settings);
}

TEST(SettingsFile, AMissingFileIsCreatedEmptyInAnExistingDataFolder)
{
    TempFolder dir;
    std::filesystem::create_directory(dir.path / "data");
    // A value other than the default, so that a read which reset the settings on finding no file
    // would be noticed.
    Settings settings = With(&Settings::imageOnTop, 1);
    // A missing file counts as success: reading creates it with zero bytes and leaves the settings
    // alone.
    EXPECT_EQ(ReadSettings(settings, dir.Slash() + kSettingsFile), SettingsStatus::Ok);
    EXPECT_EQ(settings, With(&Settings::imageOnTop, 1));
    EXPECT_TRUE(std::filesystem::exists(dir.File("data/config.dat")));
    EXPECT_EQ(std::filesystem::file_size(dir.File("data/config.dat")), 0U);
}

TEST(SettingsFile, AMissingDataFolderCannotBeOpened)
{
    TempFolder dir;
    Settings settings = With(&Settings::videoOnTop, 1);
    // Only the file is created on demand, not the folder around it, so without "data" both reading
    // and writing report CannotOpen.
    EXPECT_EQ(ReadSettings(settings, dir.Slash() + kSettingsFile), SettingsStatus::CannotOpen);
    EXPECT_EQ(settings, With(&Settings::videoOnTop, 1));
    EXPECT_EQ(WriteSettings(settings, dir.Slash() + kSettingsFile), SettingsStatus::CannotOpen);
    EXPECT_FALSE(std::filesystem::exists(dir.path / "data"));
}

// Writing goes over the old bytes from the start without cutting the file, so whatever lay beyond
// the new length stays.
TEST(SettingsFile, WritingReplacesTheStartAndKeepsALongerTail)
{
    TempFolder dir;
    std::filesystem::create_directory(dir.path / "data");
    const std::string file = dir.File("data/config.dat");
    Settings settings = With(&Settings::useInternalSoundPlayer, 1);
    const std::string lines = FormatSettings(settings);

    // 17 bytes of an option, as many x as the new text is long, then 6 bytes of TAIL: the file is
    // 23 bytes longer than what is written over it, and exactly those last 23 must survive.
    const std::string longer = "ASSOCIATEVLR\r\n1\r\n" + std::string(lines.size(), 'x') + "TAIL\r\n";
    WriteBytes(file, longer);
    ASSERT_EQ(WriteSettings(settings, dir.Slash() + kSettingsFile), SettingsStatus::Ok);
    EXPECT_EQ(ReadBytes(file), lines + longer.substr(lines.size()));

    Settings read;
    ASSERT_EQ(ReadSettings(read, dir.Slash() + kSettingsFile), SettingsStatus::Ok);
    // The leftover tail does no harm to a later read, because the new text ends in ENDFILE and
    // nothing after that is looked at.
    EXPECT_EQ(read, settings);

    // The opposite case: an old file of 15 bytes is shorter than the new text, so nothing of it is
    // left.
    WriteBytes(file, "IMAGEONTOP\r\n1\r\n");
    ASSERT_EQ(WriteSettings(settings, dir.Slash() + kSettingsFile), SettingsStatus::Ok);
    EXPECT_EQ(ReadBytes(file), lines);
}

} // namespace
} // namespace ruru
