// The registry module against a recording store: both key tables step by step, their
// conditions, the boxes of failed opens, and that a second registration changes nothing.
#include "desktop/registry.h"
#include "recording_key_store.h"

#include <gtest/gtest.h>

namespace ruru {
namespace {

using test::RecordingKeyStore;

// Bits 16 to 23 of this value are 0xF0, while those of kOlderVersion are 0. The tests expect the
// first to choose the table under HKCR and HKCU and the second the one under HKLM.
constexpr std::uint32_t kNtVersion = 0x23F00206;    // build bits in 16..23 set
constexpr std::uint32_t kOlderVersion = 0xC0000A04; // bits 16..23 clear

// Stands in for the message box: each call becomes one "title / text" string, so a test can check
// both the wording and the number of boxes.
struct Boxes {
    std::vector<std::string> shown;
    // The returned callback holds a pointer to this object, so the Boxes must stay in place and
    // outlive every call that may show a box.
    ShowMessage Show()
    {
        return [this](std::string_view title, std::string_view text) {
            shown.push_back(std::string(title) + " / " + std::string(text));
        };
    }
};

// The (root, key, value name, data) of every value set, in order.
std::vector<std::string> SetValues(const RecordingKeyStore& store)
{
    std::vector<std::string> sets;
    // A set line in the log names only a handle, so the key is taken from the open line before it.
    // That works while keys are opened, set and closed one at a time; two keys open at once would
    // be mixed up.
    std::string lastOpen;
    for (const std::string& line : store.log) {
        // rfind with position 0 can match only at the start, so it is a prefix test. "open HKCR
        // .vlr" followed by "set 2 [] 1 14 vlr_auto_file\0" gives "HKCR .vlr [] 1 14
        // vlr_auto_file\0": the handle is dropped, and the expected rows need not know it.
        if (line.rfind("open ", 0) == 0)
            lastOpen = line.substr(5);
        else if (line.rfind("set ", 0) == 0)
            sets.push_back(lastOpen + " " + line.substr(line.find('[')));
    }
    return sets;
}

TEST(RegistryModule, NtFamilyWritesItsFiveKeysStepByStep)
{
    RecordingKeyStore store;
    Boxes boxes;
    RegisterFileType(store, kNtVersion, boxes.Show(), ProgramFileTypeInputs("/opt/ruru/"));
    // A set line reads handle, [value name], type number, byte count, bytes. Empty brackets mean
    // the key's default value. The count includes the closing NUL: "vlr_auto_file" has 13
    // characters and is stored as 14 bytes.
    const std::vector<std::string> expected = {
        "create HKCR Applications\\velorin-ruru\\shell\\open\\command",
        "open HKCR Applications\\velorin-ruru\\shell\\open\\command",
        "set 1 [] 1 30 \"/opt/ruru/velorin-ruru\" \"%1\"\\0",
        "close 1",
        "create HKCR .vlr",
        "open HKCR .vlr",
        "set 2 [] 1 14 vlr_auto_file\\0",
        "close 2",
        "create HKCR vlr_auto_file",
        "open HKCR vlr_auto_file",
        "set 3 [] 1 10 Ruru File\\0",
        "close 3",
        "create HKCR vlr_auto_file\\DefaultIcon",
        "open HKCR vlr_auto_file\\DefaultIcon",
        "set 4 [] 1 23 /opt/ruru/velorin-ruru\\0",
        "close 4",
        "create HKCU Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.vlr",
        "open HKCU Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.vlr",
        "set 5 [Application] 1 13 velorin-ruru\\0",
        "close 5",
    };
    // The whole log is compared, not only the values, so this also fixes the order of the keys and
    // that each one is closed before the next is created.
    EXPECT_EQ(store.log, expected);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(RegistryModule, OlderFamilyWritesItsFourKeysUnderTheMachineClasses)
{
    RecordingKeyStore store;
    Boxes boxes;
    RegisterFileType(store, kOlderVersion, boxes.Show(), ProgramFileTypeInputs("/opt/ruru/"));
    // Here .vlr points to a class named after the program, velorin-ruru, where the NT table uses
    // vlr_auto_file. The open command sits below that same class, so the two names must change
    // together.
    const std::vector<std::string> expected = {
        "HKLM Software\\Classes\\.vlr [] 1 13 velorin-ruru\\0",
        "HKLM Software\\Classes\\velorin-ruru [] 1 10 Ruru File\\0",
        "HKLM Software\\Classes\\velorin-ruru\\DefaultIcon [] 1 23 /opt/ruru/velorin-ruru\\0",
        "HKLM Software\\Classes\\velorin-ruru\\shell\\open\\command [] 1 30 \"/opt/ruru/velorin-ruru\" "
        "\"%1\"\\0",
    };
    EXPECT_EQ(SetValues(store), expected);
    EXPECT_EQ(store.log.size(), 4u * 4u); // create, open, set, close per key
    EXPECT_TRUE(boxes.shown.empty());
}

TEST(RegistryModule, ConditionsLeaveOutTheTypeAndIconKeys)
{
    // An empty icon leaves out only the DefaultIcon key. An empty description does more in the NT
    // table: .vlr, vlr_auto_file and the icon go too, even though an icon is given. In the older
    // table it drops only the class key that would hold the description, and .vlr and the icon are
    // still written.
    const struct {
        const char* what;
        std::uint32_t version;
        std::string description;
        std::string icon;
        std::vector<std::string> keys; // keys that get a value, in order
    } cases[] = {
        {"NT, no description",
         kNtVersion,
         "",
         "/i",
         {"Applications\\p\\shell\\open\\command", "FileExts\\.vlr"}},
        {"NT, no icon",
         kNtVersion,
         "D",
         "",
         {"Applications\\p\\shell\\open\\command", ".vlr", "vlr_auto_file", "FileExts\\.vlr"}},
        {"older, no description",
         kOlderVersion,
         "",
         "/i",
         {"Classes\\.vlr", "Classes\\p\\DefaultIcon", "Classes\\p\\shell\\open\\command"}},
        {"older, no icon",
         kOlderVersion,
         "D",
         "",
         {"Classes\\.vlr", "Classes\\p", "Classes\\p\\shell\\open\\command"}},
        {"older, neither", kOlderVersion, "", "", {"Classes\\.vlr", "Classes\\p\\shell\\open\\command"}},
    };
    for (const auto& c : cases) {
        RecordingKeyStore store;
        Boxes boxes;
        // The short path "/p" and file name "p" keep the expected keys brief; only the
        // description, the icon and the version vary between rows.
        RegisterFileType(store, c.version, boxes.Show(), {"vlr", c.description, "/p", c.icon, "p", "open"});
        std::vector<std::string> keys;
        for (const std::string& set : SetValues(store)) {
            const std::string key = set.substr(0, set.find(" ["));
            // The key's tail after its family prefix is enough to tell the rows apart.
            const std::size_t classes = key.find("Classes\\");
            const std::size_t exts = key.find("FileExts\\");
            // "HKLM Software\Classes\.vlr" becomes "Classes\.vlr". A key with neither marker lies
            // directly under HKCR, and cutting five characters removes "HKCR ".
            keys.push_back(exts != std::string::npos      ? key.substr(exts)
                           : classes != std::string::npos ? key.substr(classes)
                                                          : key.substr(5));
        }
        EXPECT_EQ(keys, c.keys) << c.what;
    }
}

TEST(RegistryModule, EachFailedOpenShowsOneBoxAndTheOtherStepsStillRun)
{
    RecordingKeyStore store;
    store.refuseOpen = {RegistryRoot::ClassesRoot}; // a user who may not change the classes
    Boxes boxes;
    RegisterFileType(store, kNtVersion, boxes.Show(), ProgramFileTypeInputs("/opt/ruru/"));
    // Four of the five NT keys lie under HKCR, and creating them still succeeds here, so the four
    // boxes come from the opens alone. The fifth key, under HKCU, must still get its value.
    EXPECT_EQ(boxes.shown, std::vector<std::string>(4, "Fehler / Ein Fehler ist aufgetreten"));
    EXPECT_EQ(
        SetValues(store),
        std::vector<std::string>{
            "HKCU Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.vlr [Application] 1 13 "
            "velorin-ruru\\0"});
}

TEST(RegistryModule, AFailedCreationIsSilentAndTheFailedOpenAfterItShowsTheBox)
{
    RecordingKeyStore store;
    store.refuseCreate = {RegistryRoot::LocalMachine};
    Boxes boxes;
    // Creation takes no box callback and reports failure only through its result of 0.
    EXPECT_EQ(CreateRegistryKey(store, RegistryRoot::LocalMachine, "Software\\X"), 0);
    EXPECT_TRUE(boxes.shown.empty());
    // Opening is not refused for this root. It fails because the refused creation never put the
    // key into the store, and that one failure accounts for the single box and the result 0.
    EXPECT_EQ(WriteRegistryValue(store, boxes.Show(), RegistryRoot::LocalMachine, "Software\\X", "", "v",
                                 RegistryType::String),
              0);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST(RegistryModule, RegisteringTwiceGivesTheSameContentAsOnce)
{
    for (const std::uint32_t version : {kNtVersion, kOlderVersion}) {
        RecordingKeyStore once;
        RecordingKeyStore twice;
        Boxes boxes;
        const FileTypeInputs inputs = ProgramFileTypeInputs("/opt/ruru/");
        RegisterFileType(once, version, boxes.Show(), inputs);
        RegisterFileType(twice, version, boxes.Show(), inputs);
        RegisterFileType(twice, version, boxes.Show(), inputs);
        // The stored keys are compared rather than the logs, which must differ: the second run
        // adds its own calls under new handles. Equality covers the key paths, value names, types
        // and bytes.
        EXPECT_EQ(once.keys, twice.keys) << version;
    }
}

TEST(RegistryModule, TheProgramPathIsQuotedWholeAndNamesTheFixedProgramFile)
{
    const FileTypeInputs inputs = ProgramFileTypeInputs("/home/a user/my programs/");
    EXPECT_EQ(inputs.programPath, "/home/a user/my programs/velorin-ruru");
    EXPECT_EQ(inputs.iconPath, inputs.programPath); // bare, no icon index
    EXPECT_EQ(inputs.programFileName, "velorin-ruru");
    // Without the quotes the space in "a user" would split the path into two arguments; "%1" is
    // quoted for the same reason, as the opened file may have spaces in its path too.
    EXPECT_EQ(RegistryCommandLine(inputs.programPath), "\"/home/a user/my programs/velorin-ruru\" \"%1\"");
}

TEST(RegistryModule, SetValueDropsOneLeadingBackslashAndStoresStringsAndNumbers)
{
    // Only one backslash goes: the second row starts with two and keeps one. Numbers skip leading
    // spaces, accept a sign and stop at the first other character, so "  +258abc" is 258, or
    // 0x0102, stored low byte first as 02 01 00 00. Text without digits gives 0, and an empty
    // string is still stored as its single NUL.
    const struct {
        std::string key;
        std::string opened;
        std::string text;
        RegistryType type;
        std::string stored; // the set line's tail: type, length, bytes
    } cases[] = {
        {"\\Software\\A", "Software\\A", "text", RegistryType::String, "1 5 text\\0"},
        {"\\\\Software\\A", "\\Software\\A", "", RegistryType::String, "1 1 \\0"},
        {"Software\\A", "Software\\A", "  +258abc", RegistryType::Number, "4 4 \\x02\\x01\\0\\0"},
        {"Software\\A", "Software\\A", "-1", RegistryType::Number, "4 4 \\xFF\\xFF\\xFF\\xFF"},
        {"Software\\A", "Software\\A", "abc", RegistryType::Number, "4 4 \\0\\0\\0\\0"},
    };
    for (const auto& c : cases) {
        RecordingKeyStore store;
        Boxes boxes;
        EXPECT_EQ(
            WriteRegistryValue(store, boxes.Show(), RegistryRoot::CurrentUser, c.key, "N", c.text, c.type),
            1);
        // The lines below index the log, so a wrong length has to end the test here. Four entries
        // are one create, open, set and close.
        ASSERT_EQ(store.log.size(), 4u) << c.key;
        EXPECT_EQ(store.log[0], "create HKCU " + c.opened);
        EXPECT_EQ(store.log[1], "open HKCU " + c.opened);
        EXPECT_EQ(store.log[2], "set 1 [N] " + c.stored) << c.text;
    }
}

TEST(RegistryModule, SetValueAnswersOneWhenOnlyTheSetFailed)
{
    RecordingKeyStore store;
    store.refuseSet = true;
    Boxes boxes;
    // The key is made by hand because SetRegistryValue does not create it; the "Missing" call
    // below relies on that, since this store would otherwise create the key and open it.
    store.CreateKey(RegistryRoot::CurrentUser, "K");
    EXPECT_EQ(
        SetRegistryValue(store, boxes.Show(), RegistryRoot::CurrentUser, "K", "", "v", RegistryType::String),
        1);
    // The handle must be closed even when the set was refused, or it would leak.
    EXPECT_EQ(store.log.back(), "close 1");
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(SetRegistryValue(store, boxes.Show(), RegistryRoot::CurrentUser, "Missing", "", "v",
                               RegistryType::String),
              0);
    // The box list is shared by both calls and was empty after the first, so this one box belongs
    // to the failed open. A result of 0 therefore means the key was not opened, while 1 does not
    // prove that the value was stored.
    EXPECT_EQ(boxes.shown.size(), 1u);
}

} // namespace
} // namespace ruru
