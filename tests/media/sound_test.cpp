// Sounds made in the test, decoded for a known device format, and played through SDL's
// disk driver, whose output file shows exactly which samples reached the device and when.
// Waits are for a state (a position, the end of a sound, the device's output growing) under
// a deadline that only a broken player reaches.
#include "platform/media/sound.h"
#include "platform/media/sound_decode.h"
#include "tests/media/fixture_writers.h"
#include "tests/media/sound_output.h"

#include <SDL.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ruru {
namespace {

using test::Bytes;

using test::AsSamples;
using test::Ramp;
using test::Stretch;
using test::Stretches;

const platform::SoundFormat kCdStereo{44100, 2, AUDIO_S16SYS};

// Polls `done` until it holds or the deadline has passed; whether it held.
template <typename Done> bool WaitFor(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(SoundDecode, WavInTheTargetFormatIsCopiedExactly)
{
    const auto ramp = Ramp(5000);
    std::vector<std::uint8_t> out;
    std::string error;
    ASSERT_TRUE(platform::DecodeSound(test::WriteWav(ramp, 2, 44100), kCdStereo, out, error)) << error;
    EXPECT_EQ(AsSamples(out), ramp);
}

TEST(SoundDecode, WavIsConvertedToTheTargetFormat)
{
    // 8-bit mono at 22050 Hz: twice the frames, both channels alike, the level kept.
    std::vector<std::uint8_t> wave;
    for (int i = 0; i < 2205; ++i)
        wave.push_back(static_cast<std::uint8_t>(128 + 100 * std::sin(i * 2 * M_PI / 50)));
    std::vector<std::uint8_t> out;
    std::string error;
    ASSERT_TRUE(platform::DecodeSound(test::WriteWav8(wave, 1, 22050), kCdStereo, out, error)) << error;
    const auto samples = AsSamples(out);
    EXPECT_NEAR(static_cast<double>(samples.size()) / 2, 4410, 64);
    int peak = 0;
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
        EXPECT_EQ(samples[i], samples[i + 1]);
        peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    EXPECT_NEAR(peak, 100 * 256, 1500);
}

TEST(SoundDecode, OggVorbisDecodesToTheEncodedWave)
{
    const int rate = 44100;
    std::vector<float> wave;
    for (int i = 0; i < rate / 2; ++i) {
        const float v = 0.5f * static_cast<float>(std::sin(i * 2 * M_PI * 440 / rate));
        wave.push_back(v);
        wave.push_back(-v);
    }
    std::vector<std::uint8_t> out;
    std::string error;
    ASSERT_TRUE(platform::DecodeSound(test::WriteOgg(wave, 2, rate), kCdStereo, out, error)) << error;
    const auto samples = AsSamples(out);
    ASSERT_EQ(samples.size(), wave.size());
    double noise = 0;
    for (std::size_t i = 0; i < samples.size(); ++i)
        noise += std::pow(samples[i] / 32768.0 - wave[i], 2);
    EXPECT_LT(std::sqrt(noise / static_cast<double>(samples.size())), 0.02); // signal RMS is 0.35
}

TEST(SoundDecode, CutOffWavPlaysWhatIsThere)
{
    // A recording cut off mid-way still declares its full data size (here 4 GB).
    const auto ramp = Ramp(1000);
    Bytes wav = test::WriteWav(ramp, 2, 44100);
    wav.resize(44 + 400 * 4);
    for (int i = 40; i < 44; ++i)
        wav[static_cast<std::size_t>(i)] = 0xFF;
    std::vector<std::uint8_t> out;
    std::string error;
    ASSERT_TRUE(platform::DecodeSound(wav, kCdStereo, out, error)) << error;
    EXPECT_EQ(AsSamples(out), std::vector<std::int16_t>(ramp.begin(), ramp.begin() + 800));
}

TEST(SoundDecode, DamagedFilesFailCleanly)
{
    const Bytes wav = test::WriteWav(Ramp(1000), 2, 44100);
    std::vector<float> wave(8000, 0.25f);
    const Bytes ogg = test::WriteOgg(wave, 1, 8000);
    Bytes badChannels = wav;
    badChannels[22] = 0; // fmt chunk: no channels
    Bytes oggGarbage = ogg;
    for (std::size_t i = 60; i < oggGarbage.size(); ++i)
        oggGarbage[i] = static_cast<std::uint8_t>(i * 131);
    Bytes emptyWav = test::WriteWav({}, 2, 44100);
    Bytes hugeFormat = wav;
    hugeFormat[16] = 0xF0; // the fmt chunk claims more bytes than the file holds
    hugeFormat[19] = 0x7F;
    struct Case {
        const char* name;
        Bytes bytes;
        platform::SoundFormat target;
    } cases[] = {
        {"empty", {}, kCdStereo},
        {"not a sound", Bytes{'I', 'D', '3', 4, 0, 0, 0, 0}, kCdStereo},
        {"riff only", Bytes{'R', 'I', 'F', 'F'}, kCdStereo},
        {"wav header cut", Bytes(wav.begin(), wav.begin() + 30), kCdStereo},
        {"wav without channels", badChannels, kCdStereo},
        {"wav without samples", emptyWav, kCdStereo},
        {"wav format chunk past the end", hugeFormat, kCdStereo},
        {"wav longer than allowed", wav, {44100, 2, AUDIO_S16SYS, 1000}},
        {"ogg magic only", Bytes{'O', 'g', 'g', 'S'}, kCdStereo},
        {"ogg cut in the headers", Bytes(ogg.begin(), ogg.begin() + 100), kCdStereo},
        {"ogg garbage after the first page", oggGarbage, kCdStereo},
        {"ogg longer than allowed", ogg, {44100, 2, AUDIO_S16SYS, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> out{1, 2, 3};
        std::string error;
        EXPECT_FALSE(platform::DecodeSound(c.bytes, c.target, out, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(out.empty());
    }
}

// --- the device ---

class SoundOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto folder = std::filesystem::temp_directory_path();
        const std::string stem = "ruru_sound_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        outputPath = (folder / (stem + ".raw")).string();
        soundPath = (folder / (stem + ".wav")).string();
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", outputPath.c_str(), 1);
        std::string error;
        system.emplace();
        ASSERT_TRUE(platform::StartSoundSystem(*system, error)) << error;
        const auto format = platform::DeviceFormat(*system);
        ASSERT_EQ(format.rate, 44100);
        ASSERT_EQ(format.channels, 2);
        ASSERT_EQ(format.format, AUDIO_S16SYS);
    }
    void TearDown() override
    {
        std::filesystem::remove(outputPath);
        std::filesystem::remove(soundPath);
    }

    // Closes the device (flushing the file) and returns every sample it was given.
    std::vector<std::int16_t> Output()
    {
        system.reset();
        return AsSamples(test::ReadFile(outputPath));
    }

    // Until the device has taken some, but not half, of the sound.
    void WaitUntilUnderway(const platform::Sound& sound)
    {
        std::size_t position = 0;
        ASSERT_TRUE(WaitFor([&] { return (position = platform::SoundPosition(sound)) > 0; }));
        ASSERT_LT(position, sound.samples.size() / 2);
    }

    // Bytes the device has written to its file so far.
    std::uintmax_t OutputSize() const
    {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(outputPath, error);
        return error ? 0 : size;
    }

    // Until the device has written `bytes` more: what plays meanwhile, or the silence, is in
    // the output.
    void WaitForMoreOutput(std::uintmax_t bytes)
    {
        const std::uintmax_t target = OutputSize() + bytes;
        ASSERT_TRUE(WaitFor([&] { return OutputSize() >= target; })) << "the device stopped writing";
    }

    // Until the sound has ended and the device has written a few buffers of silence after it.
    void WaitUntilSilent(const platform::Sound& sound)
    {
        ASSERT_TRUE(WaitFor([&] { return !platform::SoundPlaying(sound); }));
        WaitForMoreOutput(3 * kDeviceBufferBytes);
    }

    static constexpr std::uintmax_t kDeviceBufferBytes = 1024 * 4; // frames a callback fills

    // Writes `ramp` as a stereo 44.1 kHz WAV and loads it for playing.
    bool LoadRamp(const std::vector<std::int16_t>& ramp, platform::Sound& sound)
    {
        std::string error;
        if (!test::WriteFile(soundPath, test::WriteWav(ramp, 2, 44100)))
            return false;
        const bool loaded = platform::LoadSound(*system, soundPath, sound, error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }

    std::string outputPath;
    std::string soundPath;
    std::optional<platform::SoundSystem> system;
};

TEST_F(SoundOutput, PlaysOnceFromTheStartThenStaysSilent)
{
    const auto ramp = Ramp(11025); // a quarter of a second
    platform::Sound sound;
    ASSERT_TRUE(LoadRamp(ramp, sound));
    platform::PlaySound(sound);
    EXPECT_TRUE(platform::SoundPlaying(sound));
    WaitUntilSilent(sound);
    const auto stretches = Stretches(Output(), ramp);
    ASSERT_EQ(stretches.size(), 1u);
    EXPECT_EQ(stretches[0].start, 0u);
    EXPECT_EQ(stretches[0].length, ramp.size());
}

TEST_F(SoundOutput, PlayWhilePlayingRestartsAtOnce)
{
    const auto ramp = Ramp(22050);
    platform::Sound sound;
    ASSERT_TRUE(LoadRamp(ramp, sound));
    platform::PlaySound(sound);
    WaitUntilUnderway(sound);
    ASSERT_TRUE(platform::SoundPlaying(sound));
    platform::PlaySound(sound);
    EXPECT_EQ(platform::SoundPosition(sound), 0u);
    WaitUntilSilent(sound);
    // A head of the sound, then straight away the whole sound again from its first sample.
    const auto stretches = Stretches(Output(), ramp);
    ASSERT_EQ(stretches.size(), 2u);
    EXPECT_EQ(stretches[0].start, 0u);
    EXPECT_GT(stretches[0].length, 0u);
    EXPECT_LT(stretches[0].length, ramp.size());
    EXPECT_EQ(stretches[1].start, 0u);
    EXPECT_EQ(stretches[1].length, ramp.size());
}

TEST_F(SoundOutput, StopSilencesAndTheNextPlayStartsAtTheBeginning)
{
    const auto ramp = Ramp(22050);
    platform::Sound sound;
    ASSERT_TRUE(LoadRamp(ramp, sound));
    platform::PlaySound(sound);
    WaitUntilUnderway(sound);
    platform::StopSound(sound);
    EXPECT_FALSE(platform::SoundPlaying(sound));
    EXPECT_EQ(platform::SoundPosition(sound), 0u);
    WaitForMoreOutput(4 * kDeviceBufferBytes); // silence between the two plays
    platform::PlaySound(sound);
    WaitUntilSilent(sound);
    const auto stretches = Stretches(Output(), ramp);
    ASSERT_EQ(stretches.size(), 2u);
    EXPECT_EQ(stretches[0].start, 0u);
    EXPECT_LT(stretches[0].length, ramp.size());
    EXPECT_EQ(stretches[1].start, 0u);
    EXPECT_EQ(stretches[1].length, ramp.size());
}

TEST_F(SoundOutput, ReleasingAPlayingSoundStopsIt)
{
    const auto ramp = Ramp(44100);
    {
        platform::Sound sound;
        ASSERT_TRUE(LoadRamp(ramp, sound));
        platform::PlaySound(sound);
        WaitUntilUnderway(sound);
    }
    // Long enough for the whole sound, had it gone on playing.
    WaitForMoreOutput(ramp.size() * sizeof(std::int16_t));
    const auto stretches = Stretches(Output(), ramp);
    ASSERT_EQ(stretches.size(), 1u);
    EXPECT_LT(stretches[0].length, ramp.size() / 2);
}

TEST_F(SoundOutput, OggPlaysThroughTheDevice)
{
    std::vector<float> wave;
    for (int i = 0; i < 8000; ++i)
        wave.push_back(0.5f * static_cast<float>(std::sin(i * 2 * M_PI * 300 / 16000)));
    ASSERT_TRUE(test::WriteFile(soundPath, test::WriteOgg(wave, 1, 16000)));
    platform::Sound sound;
    std::string error;
    ASSERT_TRUE(platform::LoadSound(*system, soundPath, sound, error)) << error;
    // Half a second at 16 kHz mono becomes half a second of 44.1 kHz stereo.
    EXPECT_NEAR(static_cast<double>(sound.samples.size()) / 4, 22050, 64);
    const auto decoded = AsSamples(sound.samples);
    platform::PlaySound(sound);
    WaitUntilSilent(sound);
    const auto output = Output();
    const auto first = std::find_if(output.begin(), output.end(), [](std::int16_t s) { return s != 0; });
    ASSERT_NE(first, output.end());
    // The decoded samples, from their first audible one, reach the device unchanged.
    const auto audible = std::find_if(decoded.begin(), decoded.end(), [](std::int16_t s) { return s != 0; });
    ASSERT_LE(static_cast<std::size_t>(decoded.end() - audible),
              static_cast<std::size_t>(output.end() - first));
    EXPECT_TRUE(std::equal(audible, decoded.end(), first));
}

TEST(SoundSystem, LeavesTheTerminationSignalsToTheProgram)
{
    // A started system must not swallow SIGTERM: the child dies of it instead of going on.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        platform::SoundSystem system;
        std::string error;
        if (!platform::StartSoundSystem(system, error))
            _exit(2);
        std::raise(SIGTERM);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child went on and exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

TEST_F(SoundOutput, LoadFailuresLeaveNoSound)
{
    platform::Sound sound;
    std::string error;
    EXPECT_FALSE(platform::LoadSound(*system, soundPath + ".missing", sound, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
    ASSERT_TRUE(test::WriteFile(soundPath, Bytes{'R', 'I', 'F', 'F', 1, 2}));
    EXPECT_FALSE(platform::LoadSound(*system, soundPath, sound, error));
    EXPECT_TRUE(sound.samples.empty());
    platform::PlaySound(sound); // nothing to play: stays silent
    EXPECT_FALSE(platform::SoundPlaying(sound));
}

} // namespace
} // namespace ruru
