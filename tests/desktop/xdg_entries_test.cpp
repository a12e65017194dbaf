// The texts of the freedesktop registration: how a program path becomes an Exec argument, and
// how our default joins a mimeapps.list without disturbing the user's other lines.
#include "desktop/xdg_entries.h"

#include <gtest/gtest.h>

namespace ruru {
namespace {

TEST(XdgEntries, ExecArgumentQuotesAndEscapesByTheDesktopEntryRules)
{
    // Two escapings are stacked. Quoting puts a backslash before a double quote, backtick, dollar
    // sign or backslash, and the file's string format then doubles every backslash. One backslash
    // in a path thus becomes two and then four, while a dollar sign gets two in front. A percent
    // sign is doubled but does not call for quotes by itself. Paths that cannot be written give no
    // value instead of an altered one.
    const struct {
        std::string path;
        std::optional<std::string> value; // as it stands in the file
    } cases[] = {
        {"/usr/lib/velorin-ruru/velorin-ruru", "/usr/lib/velorin-ruru/velorin-ruru"},
        {"/home/a user/ruru/velorin-ruru", "\"/home/a user/ruru/velorin-ruru\""},
        {"/opt/it's/velorin-ruru", "\"/opt/it's/velorin-ruru\""},
        {"/opt/say \"hi\"/x", "\"/opt/say \\\\\"hi\\\\\"/x\""},
        {"/opt/back\\slash/x", "\"/opt/back\\\\\\\\slash/x\""},
        {"/opt/$HOME/x", "\"/opt/\\\\$HOME/x\""},
        {"/opt/`cmd`/x", "\"/opt/\\\\`cmd\\\\`/x\""},
        {"/opt/100%/x", "/opt/100%%/x"},
        {"/opt/100% done/x", "\"/opt/100%% done/x\""},
        {"/opt/a;b&c|d/x", "\"/opt/a;b&c|d/x\""},
        {"/opt/caf\xC3\xA9/x", "/opt/caf\xC3\xA9/x"},
        {"/opt/caf\xE9/x", std::nullopt},   // not UTF-8
        {"/opt/\xC0\xAF/x", std::nullopt},  // overlong form
        {"/opt/new\nline/x", std::nullopt}, // a control character
        {"/opt/tab\there/x", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExecArgument(c.path), c.value) << c.path;
}

TEST(XdgEntries, DesktopEntryStartsTheProgramWithTheFile)
{
    const std::optional<std::string> entry = DesktopEntryText(RuruXdgFileType("/home/a user/velorin-ruru"));
    // The checks below dereference the entry, so the test has to stop here if there is none.
    ASSERT_TRUE(entry);
    // The line ends on both sides pin the complete line. %f stays outside the quotes, because a
    // field code inside a quoted argument is not reliably expanded.
    EXPECT_NE(entry->find("\nExec=\"/home/a user/velorin-ruru\" %f\n"), std::string::npos);
    EXPECT_NE(entry->find("\nName=Velorin Ruru\n"), std::string::npos);
    EXPECT_NE(entry->find("\nMimeType=application/x-velorin-ruru;\n"), std::string::npos);
    EXPECT_NE(entry->find("\nIcon=velorin-ruru\n"), std::string::npos);
    // A path that has no Exec form must yield no entry at all, rather than one with a broken
    // command.
    EXPECT_FALSE(DesktopEntryText(RuruXdgFileType("/bad\xFF/velorin-ruru")));
}

TEST(XdgEntries, MimePackageMatchesTheGlobAndTheHeaderLine)
{
    const std::string package = MimePackageText(RuruXdgFileType("/p/velorin-ruru"));
    EXPECT_NE(package.find("<mime-type type=\"application/x-velorin-ruru\">"), std::string::npos);
    EXPECT_NE(package.find("<glob pattern=\"*.vlr\"/>"), std::string::npos);
    // The header is matched at offset 0 only, so a file that merely mentions this text further on
    // does not match.
    EXPECT_NE(package.find("<match type=\"string\" offset=\"0\" value=\"ruru v0.1\"/>"), std::string::npos);
    EXPECT_NE(package.find("<comment>Ruru File</comment>"), std::string::npos);
}

TEST(XdgEntries, DefaultApplicationJoinsTheListAndKeepsEverythingElse)
{
    const std::string ours = "application/x-velorin-ruru=velorin-ruru.desktop";
    // The new line goes after the group's last entry and before the blank line that ends it, or
    // replaces an existing line where it stands, even one written with spaces around the equals
    // sign. A missing group is added at the end after a blank line, and a missing final line end
    // is supplied first so that two lines do not run together. The key counts only inside [Default
    // Applications].
    const struct {
        const char* what;
        std::string before;
        std::string after;
    } cases[] = {
        {"no list yet", "", "[Default Applications]\n" + ours + "\n"},
        {"other groups only", "[Added Associations]\ntext/plain=a.desktop;\n",
         "[Added Associations]\ntext/plain=a.desktop;\n\n[Default Applications]\n" + ours + "\n"},
        {"no final line end", "[Added Associations]\ntext/plain=a.desktop;",
         "[Added Associations]\ntext/plain=a.desktop;\n\n[Default Applications]\n" + ours + "\n"},
        {"defaults of other types", "[Default Applications]\ntext/plain=a.desktop\n\n[Other]\nx=y\n",
         "[Default Applications]\ntext/plain=a.desktop\n" + ours + "\n\n[Other]\nx=y\n"},
        {"another program was the default",
         "# mine\n[Default Applications]\napplication/x-velorin-ruru = "
         "other.desktop;\ntext/plain=a.desktop\n",
         "# mine\n[Default Applications]\n" + ours + "\ntext/plain=a.desktop\n"},
        {"a later duplicate would win, so it goes",
         "[Default "
         "Applications]\napplication/x-velorin-ruru=a.desktop\napplication/x-velorin-ruru=b.desktop\n",
         "[Default Applications]\n" + ours + "\n"},
        {"the same key in another group stays",
         "[Added Associations]\napplication/x-velorin-ruru=a.desktop;\n",
         "[Added Associations]\napplication/x-velorin-ruru=a.desktop;\n\n[Default Applications]\n" + ours +
             "\n"},
    };
    for (const auto& c : cases) {
        const std::string once =
            WithDefaultApplication(c.before, "application/x-velorin-ruru", "velorin-ruru.desktop");
        EXPECT_EQ(once, c.after) << c.what;
        // Feeding the result back in catches a version that adds a second line, group or blank
        // line each time the program registers.
        EXPECT_EQ(WithDefaultApplication(once, "application/x-velorin-ruru", "velorin-ruru.desktop"), once)
            << c.what << ": a second registration changes nothing";
    }
}

} // namespace
} // namespace ruru
