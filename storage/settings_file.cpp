/*
 * Turns six one-byte options into keyword and value lines and back, with one table pairing each
 * keyword with its field for both directions. Reading parses into a copy and hands it over only on
 * success. Writing builds the whole text in memory, adds the tail of a longer earlier file and
 * replaces the file in one step.
 */
#include "storage/settings_file.h"

#include "model/text_rules.h"
#include "storage/file_input.h"
#include "storage/safe_write.h"

#include <array>

namespace ruru {
namespace {

struct Keyword {
    std::string_view text;
    std::int8_t Settings::*field;
};

// In the order the file is written.
constexpr std::array<Keyword, 6> kKeywords = {{
    {"USEINTERNALIMAGEVIEWER", &Settings::useInternalImageViewer},
    {"USEINTERNALVIDEOVIEWER", &Settings::useInternalVideoViewer},
    {"USEINTERNALSOUNDPLAYER", &Settings::useInternalSoundPlayer},
    {"IMAGEONTOP", &Settings::imageOnTop},
    {"VIDEOONTOP", &Settings::videoOnTop},
    {"ASSOCIATEVLR", &Settings::associateOnStartup},
}};

constexpr std::string_view kEndLine = "ENDFILE";

} // namespace

bool ParseSettings(LineReader& reader, Settings& settings)
{
    std::string line;
    while (ReadLine(reader, line)) {
        if (line == kEndLine)
            break;
        for (const Keyword& keyword : kKeywords) {
            if (line == keyword.text) {
                // The next line is taken as the value even if it spells a keyword; at the end of
                // the input it is empty. The break below leaves only the table loop, so a later
                // repeat overwrites the field.
                ReadLine(reader, line);
                settings.*keyword.field = LowByte(ParseNumber(line));
                break;
            }
        }
    }
    return !reader.failed;
}

std::string FormatSettings(const Settings& settings)
{
    std::string text;
    for (const Keyword& keyword : kKeywords) {
        text.append(keyword.text);
        text.append("\r\n");
        // The int8_t promotes to int, so this writes decimal digits and not a raw byte.
        text.append(std::to_string(settings.*keyword.field));
        text.append("\r\n");
    }
    text.append(kEndLine);
    text.append("\r\n");
    return text;
}

SettingsStatus ReadSettings(Settings& settings, const std::string& path)
{
    FileInput input;
    if (!OpenInput(path, MissingFile::Create, input).ok)
        return SettingsStatus::CannotOpen;
    LineReader reader = MakeFileLineReader(input, std::size_t{64} * 1024);
    // Starts from the caller's values, which options absent from the file keep.
    Settings read = settings;
    if (!ParseSettings(reader, read))
        return SettingsStatus::CannotOpen;
    settings = read;
    return SettingsStatus::Ok;
}

SettingsStatus WriteSettings(const Settings& settings, const std::string& path)
{
    std::string text = FormatSettings(settings);

    // The earlier file's bytes beyond the new text stay, as an in-place rewrite would leave them.
    FileInput input;
    std::string previous;
    if (!OpenInput(path, MissingFile::Create, input).ok || !ReadAll(input, previous))
        return SettingsStatus::CannotOpen;
    // With one-digit values the new text is 137 bytes, so an earlier file of 140 bytes contributes
    // its last 3.
    if (previous.size() > text.size())
        text.append(previous, text.size());
    const WriteResult written = ReplaceFile(path, [&text](const ChunkWrite& write) { return write(text); });
    return written.ok ? SettingsStatus::Ok : SettingsStatus::CannotOpen;
}

} // namespace ruru
