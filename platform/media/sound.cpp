// SDL2 audio with a callback that copies from the one playing sound and pads with silence.
// Everything the callback reads changes only under SDL_LockAudioDevice; the sound's samples
// do not move while they play, because a playing sound is stopped before it is reloaded or
// destroyed.
#include "platform/media/sound.h"

#include "platform/media/sound_decode.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace ruru::platform {

struct SoundMixer {
    SDL_AudioDeviceID device = 0; // 0 once the system has closed it
    SDL_AudioSpec obtained{};
    // Read by the callback:
    const Sound* playing = nullptr;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
};

namespace {

void Mix(void* userData, Uint8* stream, int length)
{
    auto* mixer = static_cast<SoundMixer*>(userData);
    const auto wanted = static_cast<std::size_t>(length);
    std::size_t copied = 0;
    if (mixer->playing != nullptr) {
        copied = std::min(wanted, mixer->size - mixer->position);
        std::memcpy(stream, mixer->data + mixer->position, copied);
        mixer->position += copied;
        if (mixer->position == mixer->size)
            mixer->playing = nullptr; // played once; the sound never loops
    }
    std::memset(stream + copied, mixer->obtained.silence, wanted - copied);
}

// Runs `change` on the mixer with the callback held off.
template <typename F> void Locked(SoundMixer& mixer, F change)
{
    if (mixer.device == 0) {
        change();
        return;
    }
    SDL_LockAudioDevice(mixer.device);
    change();
    SDL_UnlockAudioDevice(mixer.device);
}

} // namespace

SoundSystem::~SoundSystem()
{
    StopSoundSystem(*this);
}

void StopSoundSystem(SoundSystem& system)
{
    const std::shared_ptr<SoundMixer> mixer = std::move(system.mixer);
    if (mixer == nullptr || mixer->device == 0)
        return;
    SDL_CloseAudioDevice(mixer->device); // waits for a running callback to return
    mixer->device = 0;
    mixer->playing = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void EndSoundSystemThread()
{
    SDL_TLSCleanup();
}

bool StartSoundSystem(SoundSystem& system, std::string& error)
{
    if (system.mixer != nullptr) {
        error = "the sound system is already started";
        return false;
    }
    // SDL's audio brings up its event subsystem, which by default turns SIGINT and SIGTERM
    // into quit events that this program never reads: the process could not be ended then.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound system: ") + SDL_GetError();
        return false;
    }
    auto mixer = std::make_shared<SoundMixer>();
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = Mix;
    wanted.userdata = mixer.get();
    mixer->device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &mixer->obtained,
                                        SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (mixer->device == 0) {
        error = std::string("no sound output: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(mixer->device, 0);
    system.mixer = std::move(mixer);
    return true;
}

SoundDeviceFormat DeviceFormat(const SoundSystem& system)
{
    if (system.mixer == nullptr)
        return {};
    return {system.mixer->obtained.freq, system.mixer->obtained.channels, system.mixer->obtained.format};
}

Sound::~Sound()
{
    StopSound(*this);
}

bool LoadSound(SoundSystem& system, const std::string& path, Sound& sound, std::string& error)
{
    StopSound(sound);
    sound.samples.clear();
    sound.mixer.reset();
    if (system.mixer == nullptr) {
        error = "no sound output";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    if (file.bad()) {
        error = "cannot read " + path;
        return false;
    }
    SoundFormat target;
    target.rate = system.mixer->obtained.freq;
    target.channels = system.mixer->obtained.channels;
    target.format = system.mixer->obtained.format;
    if (!DecodeSound(bytes, target, sound.samples, error))
        return false;
    sound.mixer = system.mixer;
    return true;
}

void PlaySound(Sound& sound)
{
    if (sound.mixer == nullptr || sound.mixer->device == 0)
        return;
    SoundMixer& mixer = *sound.mixer;
    Locked(mixer, [&] {
        mixer.playing = sound.samples.empty() ? nullptr : &sound;
        mixer.data = sound.samples.data();
        mixer.size = sound.samples.size();
        mixer.position = 0;
    });
}

void StopSound(Sound& sound)
{
    if (sound.mixer == nullptr)
        return;
    SoundMixer& mixer = *sound.mixer;
    Locked(mixer, [&] {
        if (mixer.playing == &sound)
            mixer.playing = nullptr;
    });
}

bool SoundPlaying(const Sound& sound)
{
    if (sound.mixer == nullptr)
        return false;
    SoundMixer& mixer = *sound.mixer;
    bool playing = false;
    Locked(mixer, [&] { playing = mixer.playing == &sound; });
    return playing;
}

std::size_t SoundPosition(const Sound& sound)
{
    if (sound.mixer == nullptr)
        return 0;
    SoundMixer& mixer = *sound.mixer;
    std::size_t position = 0;
    Locked(mixer, [&] { position = mixer.playing == &sound ? mixer.position : 0; });
    return position;
}

} // namespace ruru::platform
