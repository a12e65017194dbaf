#include "app/help_menu.h"

#include "platform/shell.h"

namespace ruru {

void ShowHelpTopics(AppContext& ctx)
{
    platform::OpenWithShell(ctx.launcher, ctx.programFolder, ctx.programFolder + "help/index.htm");
}

} // namespace ruru
