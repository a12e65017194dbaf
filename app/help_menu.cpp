/*
 * Hands the help page to the desktop and the key list to a message; `programFolder` must end in
 * '/'.
 */
#include "app/help_menu.h"

#include "platform/shell.h"
#include "view/shortcuts.h"

namespace ruru {

void ShowHelpTopics(AppContext& ctx)
{
    platform::OpenWithShell(ctx.launcher, ctx.programFolder, ctx.programFolder + "help/index.htm");
}

void ShowKeyboardShortcuts(AppContext& ctx)
{
    ctx.requesters.MessageBox("Keyboard Shortcuts", KeyboardShortcutsText(), platform::MessageButtons::Ok);
}

} // namespace ruru
