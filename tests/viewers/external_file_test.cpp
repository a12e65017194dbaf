// Which way an attached file opens: the extension rule, the options (only the value 1 turns a
// viewer on), a relative path taken in the program folder by every way of opening, and the
// three ways to give the command.
#include "tests/media/fixture_writers.h"
#include "tests/viewers/viewer_fixture.h"
#include "viewers/external_file.h"
#include "viewers/viewer_frame.h"

#include <filesystem>

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

TEST(ExternalFileRule, ExtensionAfterTheLastDotOfTheFileNameFoldedAndCompared)
{
    struct Case {
        std::string path;
        // Expected in the letter case of the path: "Holiday.JPG" gives "JPG". Folding belongs to
        // the comparison in ClassifyExternalFile, not to the extracted text.
        std::string extension;
        ExternalFileKind kind;
    };
    // The rows pin down where the extension begins and ends. In "photo.png.gz" the last dot
    // counts, giving "gz"; in "/dir.png/readme" the dot lies in a folder name, giving nothing; in
    // "photo.\"png" the quote follows the dot at once, so the extension is empty. The escape
    // "\xC9" ends before the V only because V is not a hex digit; a letter from A to F there would
    // be read as part of it.
    const Case cases[] = {
        {"/home/me/Pictures/Holiday.JPG", "JPG", ExternalFileKind::Picture},
        {"a.jpeg", "jpeg", ExternalFileKind::Picture},
        {"a.Bmp", "Bmp", ExternalFileKind::Picture},
        {"a.ico", "ico", ExternalFileKind::Picture},
        {"a.png", "png", ExternalFileKind::Picture},
        {"a.TiFF", "TiFF", ExternalFileKind::Picture},
        {"a.tga", "tga", ExternalFileKind::Picture},
        {"scan.tif", "tif", ExternalFileKind::Other}, // only the four-letter form is a picture
        {"clip.MPG", "MPG", ExternalFileKind::Video},
        {"clip.mpeg", "mpeg", ExternalFileKind::Video},
        {"clip.Avi", "Avi", ExternalFileKind::Video},
        {"bell.WAV", "WAV", ExternalFileKind::Sound},
        {"bell.ogg", "ogg", ExternalFileKind::Sound},
        {"C:/notes.d/readme", "", ExternalFileKind::Other}, // the dot lies before the last separator
        {"/dir.png/readme", "", ExternalFileKind::Other},
        {"/files/list.", "", ExternalFileKind::Other},
        {"archive.tar.gz", "gz", ExternalFileKind::Other},
        {"photo.png.gz", "gz", ExternalFileKind::Other},
        {"noextension", "", ExternalFileKind::Other},
        {"", "", ExternalFileKind::Other},
        {"/home/me/.png", "png", ExternalFileKind::Picture},
        {"photo.png\"old", "png", ExternalFileKind::Picture}, // a quote ends the extension
        {"photo.\"png", "", ExternalFileKind::Other},
        {"photo.png ", "png ", ExternalFileKind::Other}, // compared in full
        {"photo.pn", "pn", ExternalFileKind::Other},
        {"photo.pngx", "pngx", ExternalFileKind::Other},
        {"song.mp3", "mp3", ExternalFileKind::Other},
        // Bytes 0xC0..0xDF fold to 0xE0..0xFF; no listed extension holds them.
        {"a.\xC9VI", "\xC9VI", ExternalFileKind::Other},
    };
    for (const Case& c : cases) {
        // Both functions are checked on the same path, so a wrong kind can be told apart from a
        // wrongly cut extension.
        EXPECT_EQ(ExternalFileExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(ClassifyExternalFile(c.path), c.kind) << c.path;
    }
}

// Adds nothing to ViewerTest, which supplies folder, ctx, gui, script and Run; it only gives these
// tests a suite name of their own.
class ExternalFileDispatch : public ViewerTest {};

TEST_F(ExternalFileDispatch, ViewersThatAreNotOnLeaveEveryFileToTheShell)
{
    // 2 and -1 are not 1: only the value 1 turns a viewer on.
    Settings options;
    options.useInternalImageViewer = 2;
    options.useInternalVideoViewer = -1;
    options.useInternalSoundPlayer = 0;
    WriteOptions(options);
    // One file for each viewer, one without an extension and one relative path. None of them is
    // created, because the test looks only at the commands handed to the shell.
    const std::vector<std::string> files = {"/home/me/Pictures/Holiday.JPG", "/films/Clip.avi",
                                            "/sounds/bell.wav", "/docs/notes.d/readme",
                                            "Sub Folder/scan.tif"};
    const std::string list = ListWithFiles(files);
    Run({list}, Steps({ViewFileOfRow(0),
                       ViewFileOfRow(1),
                       ViewFileOfRow(2),
                       ViewFileOfRow(3),
                       ViewFileOfRow(4),
                       {ExitClean()}}));

    // Plain joining is enough because folder.Path() ends in a separator.
    const std::string relative = folder.Path() + "Sub Folder/scan.tif";
    // Each launch is a list of arguments, so the space in "Sub Folder" must not split the path: it
    // stays one element. The launches follow the order of the rows viewed.
    const std::vector<std::vector<std::string>> launches = {{"xdg-open", files[0]},
                                                            {"xdg-open", files[1]},
                                                            {"xdg-open", files[2]},
                                                            {"xdg-open", files[3]},
                                                            {"xdg-open", relative}};
    EXPECT_EQ(script.launches(), launches);
    // The folder given with each launch is the path up to and including its last separator, so
    // "/docs/notes.d/readme" gives "/docs/notes.d/". For the relative file it is the joined path
    // that is cut.
    const std::vector<std::string> folders = {"/home/me/Pictures/", "/films/", "/sounds/", "/docs/notes.d/",
                                              folder.Path() + "Sub Folder/"};
    EXPECT_EQ(script.launchFolders(), folders);
    EXPECT_TRUE(script.messages().empty());
}

TEST_F(ExternalFileDispatch, ViewersThatAreOnOpenTheirFilesAndTheRestGoesToTheShell)
{
    // The values are matched to the members of Settings by position, so a member added or moved
    // there changes what this switches on. The checks below need all three viewers on.
    WriteOptions(Settings{1, 1, 1, 0, 0, 0});
    const std::string picture = WritePicture("Holiday.PNG", 40, 30);
    const std::string clip = kMediaFixtures + "/clip_mjpeg.avi";
    const std::string sound =
        Write("Bell.WAV", test::WriteWav(std::vector<std::int16_t>(8820, 1000), 2, 44100));
    // The first three go to the viewers. "scan.tif" and "archive.tar.gz" are of kind Other, so
    // they reach the shell even with every viewer on.
    const std::vector<std::string> files = {picture, clip, sound, folder.Path() + "scan.tif",
                                            folder.Path() + "archive.tar.gz"};
    const std::string list = ListWithFiles(files);
    Run({list}, Steps({ViewFileOfRow(0),
                       {ps::Check([&] {
                           EXPECT_EQ(platform::WindowTitle(*gui, kImageViewerWindow),
                                     "Velorin Ruru Viewer - Holiday.PNG");
                           // The picture window may stay open while the next rows are viewed, and
                           // so may the video window; neither blocks the main window.
                           EXPECT_TRUE(ctx.imageViewerOpen);
                       })},
                       ViewFileOfRow(1),
                       {ps::Check([&] {
                           EXPECT_EQ(platform::WindowTitle(*gui, kVideoPlayerWindow),
                                     "Velorin Ruru Viewer - clip_mjpeg.avi");
                           EXPECT_TRUE(ctx.videoPlayerOpen);
                       })},
                       ViewFileOfRow(2),
                       {ps::Check([&] {
                            // The sound player is modal, so it has to be closed after this check;
                            // otherwise the commands for rows 3 and 4 would be dropped and the
                            // launches below would be missing.
                            EXPECT_EQ(platform::WindowTitle(*gui, kAudioPlayerWindow),
                                      "Ruru Player - Bell.WAV");
                        }),
                        ps::PressCloseBox(kAudioPlayerWindow)},
                       ViewFileOfRow(3),
                       ViewFileOfRow(4),
                       {ExitClean()}}));
    // Exactly these two: a file that opened in a viewer must not be handed to the shell as well.
    const std::vector<std::vector<std::string>> launches = {{"xdg-open", files[3]}, {"xdg-open", files[4]}};
    EXPECT_EQ(script.launches(), launches);
}

// A relative path names a file in the program folder however it opens: the viewers find it
// there as the shell does, not in the process's current folder.
TEST_F(ExternalFileDispatch, RelativeFilesOpenFromTheProgramFolderInEveryViewer)
{
    WriteOptions(Settings{1, 1, 1, 0, 0, 0});
    // The folder has to exist before the three files are put into it; copy_file, for one, does not
    // create missing folders.
    std::filesystem::create_directories(folder.Path() + "media");
    WritePicture("media/Holiday.PNG", 40, 30);
    std::filesystem::copy_file(kMediaFixtures + "/clip_mjpeg.avi", folder.Path() + "media/Clip.avi");
    Write("media/Bell.WAV", test::WriteWav(std::vector<std::int16_t>(8820, 1000), 2, 44100));
    // If the process already ran in the program folder, the relative paths would open either way
    // and the test would prove nothing. current_path gives no trailing separator here, so one is
    // added to match folder.Path().
    ASSERT_NE(std::filesystem::current_path().string() + "/", folder.Path());
    const std::string list = ListWithFiles({"media/Holiday.PNG", "media/Clip.avi", "media/Bell.WAV"});
    Run({list}, Steps({ViewFileOfRow(0),
                       {ps::Check([&] {
                           EXPECT_TRUE(ctx.imageViewerOpen);
                           // Stops this check before the next line would dereference a null
                           // pointer. An ASSERT inside a lambda leaves only the lambda, so the
                           // remaining steps still run.
                           ASSERT_NE(ctx.viewers.picture, nullptr);
                           // 40 is the width the picture was written with, so the file from the
                           // program folder was really decoded and not merely named in the title.
                           EXPECT_EQ(ctx.viewers.picture->width, 40);
                       })},
                       ViewFileOfRow(1),
                       {ps::Check([&] {
                           EXPECT_TRUE(ctx.videoPlayerOpen);
                           EXPECT_EQ(platform::WindowTitle(*gui, kVideoPlayerWindow),
                                     "Velorin Ruru Viewer - Clip.avi");
                       })},
                       ViewFileOfRow(2),
                       {ps::Check([&] {
                            EXPECT_EQ(platform::WindowTitle(*gui, kAudioPlayerWindow),
                                      "Ruru Player - Bell.WAV");
                        }),
                        ps::PressCloseBox(kAudioPlayerWindow)},
                       {ExitClean()}}));
    // No message means that no viewer failed to find its file, and no launch means that none was
    // passed on to the shell instead.
    EXPECT_TRUE(script.messages().empty());
    EXPECT_TRUE(script.launches().empty());
}

TEST_F(ExternalFileDispatch, ToolbarAndPopupGiveTheSameCommand)
{
    // Text files have no viewer, so both commands end in a launch that can be read back, whatever
    // the options say.
    const std::vector<std::string> files = {"/a/first.txt", "/b/second.txt"};
    const std::string list = ListWithFiles(files);
    // The two ways use different rows: the toolbar acts on the selected row 1, and the popup on
    // row 0, where the right click landed. Had the popup kept the earlier selection,
    // "/b/second.txt" would be launched twice.
    Run({list},
        {ps::SelectRow(kMainWindow, kTaskList, 1), ps::ClickToolButton(kMainWindow, item::ViewExternalFile),
         ps::RightClickList(kMainWindow, kTaskList, 0), ps::ChoosePopupItem(item::PopupViewExternalFile),
         ExitClean()});
    const std::vector<std::vector<std::string>> launches = {{"xdg-open", files[1]}, {"xdg-open", files[0]}};
    EXPECT_EQ(script.launches(), launches);
}

TEST_F(ExternalFileDispatch, TaskWithoutAFileSaysSo)
{
    WriteOptions(Settings{1, 1, 1, 0, 0, 0});
    // An empty path is of kind Other, which normally goes to the shell, so it has to be caught
    // before that; the check for no launches shows it was.
    const std::string list = ListWithFiles({""});
    Run({list},
        Steps({ViewFileOfRow(0),
               {ps::AnswerMessage(MessageAnswer::Ok, "Note", "There are no external file in this task"),
                ExitClean()}}));
    EXPECT_TRUE(script.launches().empty());
}

TEST_F(ExternalFileDispatch, RowWithoutItsTaskOpensNoFile)
{
    // The row no longer matches its task: the look-up fails with the cursor on the last task,
    // whose file must not be opened in the row's place.
    const std::string list = ListWithFiles({"/a/first.txt", "/b/last.txt"});
    Run({list}, {ps::SelectRow(kMainWindow, kTaskList, 0), ps::Check([&] {
                     // Changes the document without refreshing the list, so row 0 still shows the
                     // old text and no task matches it any more.
                     ctx.doc.tasks.EditAt(0, [](Task& task) { task.text = "Changed behind the row"; });
                 }),
                 Menu(item::ViewExternalFile), ps::AnswerMessage(MessageAnswer::Ok, "Error"), ExitClean()});
    // A command that ignored the failed look-up and used the cursor would show up here as a launch
    // of "/b/last.txt".
    EXPECT_TRUE(script.launches().empty());
    EXPECT_FALSE(platform::IsWindowOpen(*gui, kImageViewerWindow));
}

} // namespace
} // namespace ruru::testing
