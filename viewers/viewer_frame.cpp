// The screen is measured at every open rather than once, so a changed display is honoured
// by the next viewer without a restart.
#include "viewers/viewer_frame.h"

namespace ruru {

std::string_view FileNamePart(std::string_view path)
{
    const std::size_t separator = path.rfind('/');
    return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::string ViewerTitle(std::string_view path)
{
    return "Velorin Ruru Viewer - " + std::string(FileNamePart(path));
}

void MeasureViewerMax(AppContext& ctx)
{
    const platform::Size screen = platform::ScreenSize(ctx.gui);
    ctx.viewers.viewerMax = platform::Size{screen.width - 10, screen.height - 140};
}

} // namespace ruru
