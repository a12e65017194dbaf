// The sound service: one output device, one sound playing at a time, each sound decoded
// whole before it plays. The device and the sounds share the mixer state, so a sound may
// outlive the system (it then plays nowhere) and either can be released first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ruru::platform {

struct SoundMixer; // the device and the one playing slot its callback reads

struct SoundSystem {
    std::shared_ptr<SoundMixer> mixer; // null while there is no sound output

    SoundSystem() = default;
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;
    ~SoundSystem(); // stops whatever plays and closes the device
};

// Opens the default output device. False (with `error`) when the machine cannot play sound.
bool StartSoundSystem(SoundSystem& system, std::string& error);
// Gives back what the sound system keeps for the calling thread; a thread other than the main
// one that called StartSoundSystem calls it before it ends.
void EndSoundSystemThread();
// Stops whatever plays and closes the device, so its output is complete; the system can be
// started again.
void StopSoundSystem(SoundSystem& system);

struct Sound {
    std::vector<std::uint8_t> samples; // whole frames in the device's format
    std::shared_ptr<SoundMixer> mixer;

    Sound() = default;
    Sound(const Sound&) = delete; // the mixer knows a playing sound by its address
    Sound& operator=(const Sound&) = delete;
    ~Sound(); // stops it when it plays
};

// Decodes a whole WAV or Ogg Vorbis file for the system's device into `sound`, which is
// stopped first. False (with `error`, `sound` left empty) when the file cannot be used.
bool LoadSound(SoundSystem& system, const std::string& path, Sound& sound, std::string& error);

void PlaySound(Sound& sound); // from the first sample; a playing sound restarts at once
void StopSound(Sound& sound); // silent, and the next play starts from the beginning
bool SoundPlaying(const Sound& sound);
// Bytes of `samples` already handed to the device while it plays; 0 when it does not.
std::size_t SoundPosition(const Sound& sound);

// What the device plays: rate, channels and SDL sample format (for tests and tools).
struct SoundDeviceFormat {
    int rate = 0;
    int channels = 0;
    std::uint16_t format = 0;
};
SoundDeviceFormat DeviceFormat(const SoundSystem& system);

} // namespace ruru::platform
