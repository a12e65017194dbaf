// The registry module: registers a file extension for a program in the system registry, with
// the key tables of the NT family and of the older family chosen by the system's version value.
// The registry itself and the message box come in from the caller, so the steps are checked
// one by one against a recording store.
#pragma once

#include "desktop/key_store.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace ruru {

inline constexpr const char* kRegistryErrorTitle = "Fehler";
inline constexpr const char* kRegistryErrorText = "Ein Fehler ist aufgetreten";

// Shows a message box with an OK button.
using ShowMessage = std::function<void(std::string_view title, std::string_view text)>;

// What a registration names; the registry module takes it as given.
struct FileTypeInputs {
    std::string extension;       // without the dot
    std::string description;     // of the file type; empty: no type key is written
    std::string programPath;     // the program the shell starts
    std::string iconPath;        // empty: no icon key
    std::string programFileName; // the file-name part of the program path
    std::string verb;            // the shell verb, "open"
};

inline constexpr const char* kProgramFileName = "velorin-ruru"; // whatever name the executable has

// This program's registration: ".vlr", "Ruru File", the fixed program file name in
// programFolder (which ends with a separator) as program and icon, the verb "open".
FileTypeInputs ProgramFileTypeInputs(const std::string& programFolder);

// The program path in double quotes, a blank and "%1" in double quotes.
std::string RegistryCommandLine(std::string_view programPath);

// Writes the keys of the NT family when any of bits 16 to 23 of systemVersion is set, else
// those of the older family. A step whose key cannot be opened shows one box and the others
// still run; nothing is rolled back.
void RegisterFileType(KeyStore& store, std::uint32_t systemVersion, const ShowMessage& showMessage,
                      const FileTypeInputs& inputs);

// CreateRegistryKey (its result ignored), then SetRegistryValue.
int WriteRegistryValue(KeyStore& store, const ShowMessage& showMessage, RegistryRoot root,
                       std::string_view keyPath, std::string_view valueName, std::string_view valueText,
                       RegistryType type);

// 1 when the key (one leading backslash dropped) was created, else 0; shows nothing.
int CreateRegistryKey(KeyStore& store, RegistryRoot root, std::string_view keyPath);

// Opens the existing key (one leading backslash dropped): on failure shows the "Fehler" box
// and returns 0. Otherwise sets the value, closes the key and returns 1, also when the set
// itself failed. A string is stored with its NUL; a number is read by the settings rule.
int SetRegistryValue(KeyStore& store, const ShowMessage& showMessage, RegistryRoot root,
                     std::string_view keyPath, std::string_view valueName, std::string_view valueText,
                     RegistryType type);

} // namespace ruru
