// The new picture is decoded before anything of the open viewer is let go, so a file that
// fails to load never leaves the window without a picture. The picture control shares the
// decoded pixels and draws them in place: no second copy of a large photo is made.
#include "viewers/image_viewer.h"

#include "platform/media/picture.h"
#include "viewers/viewer_frame.h"

#include <algorithm>
#include <memory>

namespace ruru {

namespace {

constexpr int kScrollStep = 5; // pixels per scroll arrow press

void BuildImageWindow(AppContext& ctx, const std::string& path)
{
    auto& gui = ctx.gui;
    const platform::Image& picture = *ctx.viewers.picture;
    const platform::Size pictureSize{picture.width, picture.height};
    const platform::Size inner{std::min(picture.width, ctx.viewers.viewerMax.width),
                               std::min(picture.height, ctx.viewers.viewerMax.height)};
    if (platform::IsWindowOpen(gui, kImageViewerWindow))
        platform::CloseWindow(gui, kImageViewerWindow);
    const platform::WindowFrame frame{
        .closeBox = true, .sizable = true, .minimizeBox = false, .maximizeBox = false};
    if (!platform::OpenWindow(gui, kImageViewerWindow, ViewerTitle(path), inner, frame,
                              platform::Placement::CentreOnScreen))
        return;
    if (ctx.settings.imageOnTop == 1)
        platform::SetTopmost(gui, kImageViewerWindow, true);
    platform::SetDialogKeys(gui, kImageViewerWindow, {}); // Escape closes it
    platform::CreateScrollArea(gui, kImageViewerWindow, kImageScrollArea, {0, 0, inner.width, inner.height},
                               pictureSize, kScrollStep);
    platform::OpenContainer(gui, kImageViewerWindow, kImageScrollArea);
    platform::CreatePicture(gui, kImageViewerWindow, kImagePicture,
                            {0, 0, pictureSize.width, pictureSize.height}, false);
    platform::CloseContainer(gui, kImageViewerWindow);
    platform::SetPicture(gui, kImageViewerWindow, kImagePicture, ctx.viewers.picture);
    ctx.imageViewerOpen = true;
}

} // namespace

void ShowImageViewer(AppContext& ctx, const std::string& path)
{
    MeasureViewerMax(ctx);
    // A picture kept from a closed window shows nowhere: let it go before the next decode.
    if (!ctx.imageViewerOpen)
        ctx.viewers.picture.reset();
    platform::Image loaded;
    std::string error;
    if (!platform::LoadPicture(path, loaded, error)) {
        ctx.requesters.MessageBox("File Error", "Could not open image file", platform::MessageButtons::Ok);
        return;
    }
    ctx.viewers.picture = std::make_shared<const platform::Image>(std::move(loaded));
    BuildImageWindow(ctx, path);
}

void HandleImageViewerEvent(AppContext& ctx, const platform::Event& event)
{
    auto& gui = ctx.gui;
    // Events queued before the window closed find no window to fit.
    if (!platform::IsWindowOpen(gui, kImageViewerWindow))
        return;
    platform::Size& layout = ctx.viewers.imageLayout;
    const platform::Size inner = platform::InnerSize(gui, kImageViewerWindow);
    if (inner != layout) {
        layout = platform::HoldMinimumInnerSize(gui, kImageViewerWindow, inner,
                                                {kImageMinimumSide, kImageMinimumSide});
        const platform::Size fitted = platform::InnerSize(gui, kImageViewerWindow);
        platform::ResizeControl(gui, kImageViewerWindow, kImageScrollArea,
                                {0, 0, fitted.width, fitted.height});
    }
    if (event.kind == platform::EventKind::CloseRequest) {
        platform::CloseWindow(gui, kImageViewerWindow);
        ctx.imageViewerOpen = false;
    }
}

} // namespace ruru
