// Window 9: modal, so nothing else reacts while it is open; "Play" always from the first
// sample and "Stop" back to the start, checked on what reached SDL's disk driver; the close
// box stops and releases the sound.
#include "tests/harness/geometry_printers.h"
#include "tests/media/fixture_writers.h"
#include "tests/media/sound_output.h"
#include "tests/viewers/viewer_fixture.h"
#include "viewers/audio_player.h"
#include "viewers/viewer_frame.h"

#include <cstdlib>
#include <optional>

namespace ruru::testing {
namespace {

using platform::MessageAnswer;

// Sets a variable for the scope and restores the one before, so later tests in the same
// process get the dummy driver again.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : variable(name)
    {
        if (const char* old = std::getenv(name))
            before = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (before)
            ::setenv(variable, before->c_str(), 1);
        else
            ::unsetenv(variable);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* variable;
    std::optional<std::string> before;
};

class AudioPlayer : public ViewerTest {
protected:
    AudioPlayer()
    {
        Settings options;
        options.useInternalSoundPlayer = 1;
        options.useInternalImageViewer = 1;
        WriteOptions(options);
    }
};

TEST_F(AudioPlayer, OtherWindowsDoNotReactWhileItIsOpen)
{
    const std::string sound =
        Write("bell.wav", test::WriteWav(std::vector<std::int16_t>(4410, 500), 2, 44100));
    const std::string list = ListWithFiles({WritePicture("photo.png", 100, 80), sound});
    Run({list},
        Steps({ViewFileOfRow(0),
               ViewFileOfRow(1),
               {ps::Check([&] {
                    EXPECT_EQ(platform::WindowTitle(*gui, kAudioPlayerWindow), "Ruru Player - bell.wav");
                    EXPECT_EQ(platform::InnerSize(*gui, kAudioPlayerWindow), (platform::Size{200, 20}));
                    EXPECT_TRUE(platform::IsTopmost(*gui, kAudioPlayerWindow));
                    EXPECT_EQ(platform::ControlText(*gui, kAudioPlayerWindow, kAudioPlayButton), "Play");
                    EXPECT_EQ(platform::ControlText(*gui, kAudioPlayerWindow, kAudioStopButton), "Stop");
                }),
                // Dropped, now and after the player closes.
                Menu(item::MarkAllCompleted), ps::PressCloseBox(kMainWindow),
                ps::ResizeWindow(kImageViewerWindow, {10, 10}), ps::PressCloseBox(kImageViewerWindow),
                ps::Check([&] {
                    EXPECT_FALSE(ctx.doc.modified);
                    EXPECT_FALSE(ctx.quit);
                    EXPECT_EQ(platform::InnerSize(*gui, kImageViewerWindow), (platform::Size{10, 10}))
                        << "the viewer is not refitted while the player is open";
                    EXPECT_TRUE(ctx.imageViewerOpen);
                }),
                ps::PressCloseBox(kAudioPlayerWindow), ps::Check([&] {
                    EXPECT_FALSE(platform::IsWindowOpen(*gui, kAudioPlayerWindow));
                    EXPECT_FALSE(ctx.viewers.sound.has_value()) << "released with its window";
                    EXPECT_FALSE(ctx.doc.modified);
                    EXPECT_TRUE(platform::IsWindowOpen(*gui, kImageViewerWindow));
                }),
                ExitClean()}}));
}

TEST_F(AudioPlayer, PlayAlwaysStartsAtTheFirstSampleAndStopGoesBackThere)
{
    const std::string output = folder.Path() + "device.raw";
    const ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnvironment file("SDL_DISKAUDIOFILE", output);
    const auto ramp = test::Ramp(22050); // half a second
    const std::string list = ListWithFiles({Write("ramp.wav", test::WriteWav(ramp, 2, 44100))});
    const auto sound = [&]() -> const platform::Sound& { return *ctx.viewers.sound; };
    const auto underway = [&] {
        return ps::Check([&] {
            ASSERT_TRUE(WaitUntil([&] { return platform::SoundPosition(sound()) > 0; }));
            ASSERT_LT(platform::SoundPosition(sound()), sound().samples.size() / 2);
        });
    };
    Run({list}, Steps({ViewFileOfRow(0),
                       {ps::Check([&] { ASSERT_EQ(platform::DeviceFormat(ctx.soundSystem).rate, 44100); }),
                        underway(), ps::ClickButton(kAudioPlayerWindow, kAudioStopButton), ps::Check([&] {
                            EXPECT_FALSE(platform::SoundPlaying(sound()));
                            EXPECT_EQ(platform::SoundPosition(sound()), 0u);
                        }),
                        ps::ClickButton(kAudioPlayerWindow, kAudioPlayButton), underway(),
                        // "Play" while it plays starts it again at once.
                        ps::ClickButton(kAudioPlayerWindow, kAudioPlayButton), ps::Check([&] {
                            ASSERT_TRUE(WaitUntil([&] { return !platform::SoundPlaying(sound()); }));
                        }),
                        // Played out, it stays silent until the next "Play"; Esc, as the close box,
                        // stops that one.
                        ps::ClickButton(kAudioPlayerWindow, kAudioPlayButton), underway(),
                        ps::PressKey(kAudioPlayerWindow, ps::Step::Key::Escape), ps::Check([&] {
                            EXPECT_FALSE(ctx.viewers.sound.has_value());
                            EXPECT_FALSE(platform::IsWindowOpen(*gui, kAudioPlayerWindow));
                        }),
                        ExitClean()}}));
    platform::StopSoundSystem(ctx.soundSystem);
    const auto stretches = test::Stretches(test::AsSamples(test::ReadFile(output)), ramp);
    // Opened: part of it, stopped. Play: part of it, restarted: all of it. Play: part of it,
    // closed. Every stretch from the first sample.
    ASSERT_EQ(stretches.size(), 4u);
    for (std::size_t i = 0; i < stretches.size(); ++i) {
        EXPECT_EQ(stretches[i].start, 0u) << "stretch " << i;
        if (i == 2)
            EXPECT_EQ(stretches[i].length, ramp.size());
        else
            EXPECT_LT(stretches[i].length, ramp.size() / 2) << "stretch " << i;
    }
}

TEST_F(AudioPlayer, FailuresAreReportedAndOpenNoWindow)
{
    const std::string list =
        ListWithFiles({Write("noise.ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0}), folder.Path() + "missing.wav"});
    Run({list}, Steps({ViewFileOfRow(0),
                       {ps::AnswerMessage(MessageAnswer::Ok, "File Error",
                                          "An error occured while opening the sound file")},
                       ViewFileOfRow(1),
                       {ps::AnswerMessage(MessageAnswer::Ok, "File Error",
                                          "An error occured while opening the sound file"),
                        ps::Check([&] {
                            EXPECT_FALSE(platform::IsWindowOpen(*gui, kAudioPlayerWindow));
                            // Without sound output the file is not even read.
                            ctx.soundAvailable = false;
                        })},
                       ViewFileOfRow(1),
                       {ps::AnswerMessage(MessageAnswer::Ok, "Error", "Sound not supported on this computer"),
                        ExitClean()}}));
    EXPECT_FALSE(platform::IsWindowOpen(*gui, kAudioPlayerWindow));
}

} // namespace
} // namespace ruru::testing
