// Each family's keys are one table of rows built from the inputs, written in order, so the
// tables read as the registrations they make and a test can compare them row by row.
#include "desktop/registry.h"

#include "model/text_rules.h"

#include <vector>

namespace ruru {
namespace {

// A row sets the default value of one key. With `write` false the key is not even created.
struct KeyRow {
    RegistryRoot root;
    std::string key;
    std::string data; // the key's default value
    bool write;       // the row's condition
};

// Any bit set among bits 16 to 23 of the version selects the NT rows: 0x00010000 does, 0x0000FFFF
// does not.
constexpr std::uint32_t kNtFamilyBits = 0x00FF0000;

std::vector<KeyRow> NtFamilyRows(const FileTypeInputs& in, const std::string& commandLine)
{
    // For "vlr" this is "vlr_auto_file": the ".vlr" key names it, and the description and icon are
    // stored under it. The open command goes under Applications and the program's name instead.
    const std::string typeKey = in.extension + "_auto_file";
    // Without a description the extension is not pointed at the type key, so the icon row, which
    // lies under that key, is dropped too.
    const bool described = !in.description.empty();
    return {
        {RegistryRoot::ClassesRoot,
         "Applications\\" + in.programFileName + "\\shell\\" + in.verb + "\\command", commandLine, true},
        {RegistryRoot::ClassesRoot, "." + in.extension, typeKey, described},
        {RegistryRoot::ClassesRoot, typeKey, in.description, described},
        {RegistryRoot::ClassesRoot, typeKey + "\\DefaultIcon", in.iconPath,
         described && !in.iconPath.empty()},
    };
}

std::vector<KeyRow> OlderFamilyRows(const FileTypeInputs& in, const std::string& commandLine)
{
    // Here everything is under the machine's classes, and the type key is the program's file name,
    // which also carries the command. The icon does not depend on the description as it does in
    // the NT rows.
    const std::string classes = "Software\\Classes\\";
    const std::string typeKey = classes + in.programFileName;
    return {
        {RegistryRoot::LocalMachine, classes + "." + in.extension, in.programFileName, true},
        {RegistryRoot::LocalMachine, typeKey, in.description, !in.description.empty()},
        {RegistryRoot::LocalMachine, typeKey + "\\DefaultIcon", in.iconPath, !in.iconPath.empty()},
        {RegistryRoot::LocalMachine, typeKey + "\\shell\\" + in.verb + "\\command", commandLine, true},
    };
}

std::string_view WithoutLeadingBackslash(std::string_view path)
{
    // Takes off one backslash at most: "\Software\X" becomes "Software\X". Creating and opening
    // both pass through here, so both spellings reach the same key.
    if (!path.empty() && path.front() == '\\')
        path.remove_prefix(1);
    return path;
}

std::vector<std::uint8_t> ValueBytes(std::string_view text, RegistryType type)
{
    if (type == RegistryType::Number) {
        const auto number = static_cast<std::uint32_t>(ParseNumber(text));
        // Shifting fixes the byte order whatever the machine's own is: 258 gives 2, 1, 0, 0.
        return {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)};
    }
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    // The terminating NUL is part of the data, so an empty text is stored as one zero byte.
    bytes.push_back(0);
    return bytes;
}

} // namespace

FileTypeInputs ProgramFileTypeInputs(const std::string& programFolder)
{
    // Plain concatenation, so the folder has to end with its separator. The program file also
    // serves as the source of the icon.
    const std::string programPath = programFolder + kProgramFileName;
    return {"vlr", "Ruru File", programPath, programPath, kProgramFileName, "open"};
}

std::string RegistryCommandLine(std::string_view programPath)
{
    // The quotes keep a path with spaces in one piece, both for the program and for the file that
    // the shell puts in place of %1.
    return "\"" + std::string(programPath) + "\" \"%1\"";
}

void RegisterFileType(KeyStore& store, std::uint32_t systemVersion, const ShowMessage& showMessage,
                      const FileTypeInputs& inputs)
{
    const std::string commandLine = RegistryCommandLine(inputs.programPath);
    const bool ntFamily = (systemVersion & kNtFamilyBits) != 0;
    // Rows are independent: one that fails shows its message and the next is still tried.
    for (const KeyRow& row :
         ntFamily ? NtFamilyRows(inputs, commandLine) : OlderFamilyRows(inputs, commandLine)) {
        if (row.write)
            WriteRegistryValue(store, showMessage, row.root, row.key, "", row.data, RegistryType::String);
    }
    // Links the extension, for the current user, to the program's entry under Applications, where
    // NtFamilyRows put the command.
    if (ntFamily)
        WriteRegistryValue(store, showMessage, RegistryRoot::CurrentUser,
                           "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\." +
                               inputs.extension,
                           "Application", inputs.programFileName, RegistryType::String);
}

int WriteRegistryValue(KeyStore& store, const ShowMessage& showMessage, RegistryRoot root,
                       std::string_view keyPath, std::string_view valueName, std::string_view valueText,
                       RegistryType type)
{
    // The result is not needed: if the key is missing after this, opening it in SetRegistryValue
    // fails and shows the message, so a failure is reported once.
    CreateRegistryKey(store, root, keyPath);
    return SetRegistryValue(store, showMessage, root, keyPath, valueName, valueText, type);
}

int CreateRegistryKey(KeyStore& store, RegistryRoot root, std::string_view keyPath)
{
    return store.CreateKey(root, WithoutLeadingBackslash(keyPath)) ? 1 : 0;
}

int SetRegistryValue(KeyStore& store, const ShowMessage& showMessage, RegistryRoot root,
                     std::string_view keyPath, std::string_view valueName, std::string_view valueText,
                     RegistryType type)
{
    KeyHandle key = 0;
    // When opening fails there is no handle to close, so the early return skips CloseKey.
    if (!store.OpenKey(root, WithoutLeadingBackslash(keyPath), key)) {
        showMessage(kRegistryErrorTitle, kRegistryErrorText);
        return 0;
    }
    store.SetValue(key, valueName, type, ValueBytes(valueText, type));
    store.CloseKey(key);
    return 1;
}

} // namespace ruru
