/*
 * Reads and writes ctx.settings at the place SettingsFileToUse picks from the program folder and
 * the user's config folder, and registers the file type. Failures end in message boxes; nothing is
 * returned, so callers cannot tell success from failure.
 */
#include "view/program_settings.h"

#include "desktop/program_places.h"
#include "desktop/xdg_registration.h"

namespace ruru {

void ReadProgramSettings(AppContext& ctx)
{
    if (ReadSettings(ctx.settings, SettingsFileToUse(ctx.programFolder, ctx.userFolders.configHome)) !=
        SettingsStatus::Ok)
        ctx.requesters.MessageBox("Error", "An error occured while reading config.dat",
                                  platform::MessageButtons::Ok);
}

void WriteProgramSettings(AppContext& ctx)
{
    if (WriteSettings(ctx.settings, SettingsFileToUse(ctx.programFolder, ctx.userFolders.configHome)) !=
        SettingsStatus::Ok)
        ctx.requesters.MessageBox("Error", "An error occured while writing config.dat",
                                  platform::MessageButtons::Ok);
}

void AssociateFileType(AppContext& ctx)
{
    const std::vector<std::string> failed =
        RegisterXdgFileType(RuruXdgFileType(ctx.programFolder + kProgramFileName), ctx.userFolders,
                            ctx.programFolder + "data/icons/");
    // The entries of `failed` only set the number of boxes; each box shows the same text.
    for (std::size_t i = 0; i < failed.size(); ++i)
        ctx.requesters.MessageBox(kRegistrationErrorTitle, kRegistrationErrorText,
                                  platform::MessageButtons::Ok);
}

} // namespace ruru
