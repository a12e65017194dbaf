// The settings file as the program uses it: its place (the program folder, or the user's
// config folder when the program folder cannot be written) and the messages for a failed
// read or write, in one place for start-up, Exit and the Options dialog.
#pragma once

#include "view/context.h"

namespace ruru {

// Fills ctx.settings from the file; a failed open shows the reading message.
void ReadProgramSettings(AppContext& ctx);

// Writes ctx.settings atomically; a failure shows the writing message and ctx.settings keeps
// its values for the rest of the run.
void WriteProgramSettings(AppContext& ctx);

// Registers the .vlr type for the program in its folder: the freedesktop registration in the
// user's folders. Each failed step shows one "Fehler" box; the other steps still run.
void AssociateFileType(AppContext& ctx);

} // namespace ruru
