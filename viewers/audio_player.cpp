// A dialog of the modal kit: the table of its two buttons and one handler. The sound is
// kept in the viewer state only while the window is open, so nothing of it outlives the call.
#include "viewers/audio_player.h"

#include "modal/dialog_window.h"
#include "viewers/viewer_frame.h"

#include <array>

namespace ruru {

namespace {

using dialogs::ControlType;

constexpr std::array kPlayerControls{
    dialogs::ControlSpec{kAudioPlayButton, ControlType::Button, {0, 0, 100, 20}, "Play"},
    dialogs::ControlSpec{kAudioStopButton, ControlType::Button, {100, 0, 100, 20}, "Stop"},
};

dialogs::DialogStep OnPlayerControl(platform::Sound& sound, int control)
{
    if (control == kAudioPlayButton)
        platform::PlaySound(sound);
    else if (control == kAudioStopButton)
        platform::StopSound(sound);
    return dialogs::DialogStep::Continue;
}

} // namespace

void PlayAudioFile(AppContext& ctx, const std::string& path)
{
    if (!SoundAvailable(ctx)) {
        ctx.requesters.MessageBox("Error", "Sound not supported on this computer",
                                  platform::MessageButtons::Ok);
        return;
    }
    platform::Sound& sound = ctx.viewers.sound.emplace();
    std::string error;
    if (!platform::LoadSound(ctx.soundSystem, path, sound, error)) {
        ctx.viewers.sound.reset();
        ctx.requesters.MessageBox("File Error", "An error occured while opening the sound file",
                                  platform::MessageButtons::Ok);
        return;
    }
    const std::string title = "Ruru Player - " + std::string(FileNamePart(path));
    if (!dialogs::OpenDialog(ctx.gui, {kAudioPlayerWindow, title, {200, 20}}, kPlayerControls)) {
        ctx.viewers.sound.reset();
        return;
    }
    platform::PlaySound(sound);
    dialogs::RunDialog(ctx.gui, kAudioPlayerWindow,
                       {[&sound](int control) { return OnPlayerControl(sound, control); }, {}});
    platform::StopSound(sound);
    platform::CloseWindow(ctx.gui, kAudioPlayerWindow);
    ctx.viewers.sound.reset();
}

} // namespace ruru
