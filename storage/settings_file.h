// The program-wide options and their keyword file data/config.dat. Parsing and formatting work
// on lines and bytes alone, so the fuzzer and the tests need no disk; the file functions add the
// create-when-missing open and the safe rewrite.
#pragma once

#include "storage/line_reader.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ruru {

struct Settings {
    std::int8_t useInternalImageViewer = 0; // 1 = on; any other value is off
    std::int8_t useInternalVideoViewer = 0;
    std::int8_t useInternalSoundPlayer = 0;
    std::int8_t associateOnStartup = 0;
    std::int8_t imageOnTop = 0;
    std::int8_t videoOnTop = 0;

    bool operator==(const Settings&) const = default;
};

enum class SettingsStatus { Ok, CannotOpen };

inline constexpr const char* kSettingsFile = "data/config.dat"; // inside the program folder

// Keyword and value line pairs in any order, the last occurrence winning; other lines are
// skipped one by one; stops at "ENDFILE" or the end of the input. Fields not named keep their
// values. False when the reader failed.
bool ParseSettings(LineReader& reader, Settings& settings);

// The thirteen lines in their fixed order, each with CR LF.
std::string FormatSettings(const Settings& settings);

// `path` names the settings file; desktop/program_places.h says where it lives.

// A missing file is created empty (the data folder must exist). CannotOpen: settings unchanged.
SettingsStatus ReadSettings(Settings& settings, const std::string& path);

// Rewrites the file's start with the thirteen lines; bytes of a longer earlier file stay after
// them, where no reader looks. The replacement is atomic.
SettingsStatus WriteSettings(const Settings& settings, const std::string& path);

} // namespace ruru
