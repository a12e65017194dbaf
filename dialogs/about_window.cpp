// The contact address and web host are build options, so a packager names real ones without
// touching the code; the About picture is the window's own and released with it, so an image
// viewer open beside it keeps its picture.
#include "dialogs/about_window.h"

#include "modal/dialog_window.h"
#include "platform/media/picture.h"

#include <array>
#include <memory>
#include <string>

#ifndef RURU_CONTACT_ADDRESS
#error "RURU_CONTACT_ADDRESS must name the e-mail address the About window shows"
#endif
#ifndef RURU_WEB_HOST
#error "RURU_WEB_HOST must name the web host the About window shows"
#endif

namespace ruru {

namespace {

using namespace about_window;
using dialogs::ControlSpec;
using dialogs::ControlType;
using dialogs::DialogStep;

constexpr platform::Colour kLinkRed{255, 0, 0};

constexpr const char* kContactAddress = RURU_CONTACT_ADDRESS;
constexpr const char* kWebHost = RURU_WEB_HOST;

// The copyright line sits in the free row under the title.
std::array<ControlSpec, 12> AboutControls(const std::string& titleLine)
{
    return {{
        {kOkButton, ControlType::Button, {100, 170, 200, 20}, "Ok"},
        {kTitleLine, ControlType::CentreLabel, {110, 10, 280, 15}, titleLine},
        {kCopyrightLine,
         ControlType::CentreLabel,
         {110, 30, 280, 15},
         "Copyright (C) the Velorin Ruru authors"},
        {kMailLabel, ControlType::Label, {110, 50, 50, 15}, "E-mail : "},
        {kMailLink, ControlType::Hyperlink, {150, 50, 100, 15}, kContactAddress, -1, -1, 0, {}, kLinkRed},
        {kWebLabel, ControlType::Label, {270, 50, 50, 15}, "Web : "},
        {kWebLink, ControlType::Hyperlink, {305, 50, 80, 15}, kWebHost, -1, -1, 0, {}, kLinkRed},
        {kPicture, ControlType::SunkenPicture, {5, 5, 90, 150}, {}},
        {kThanksLine, ControlType::Label, {110, 70, 280, 15}, "Thanks to :"},
        {kQuicksortLine,
         ControlType::Label,
         {110, 85, 280, 15},
         "C. A. R. Hoare, for the quicksort algorithm"},
        {kQtLine, ControlType::Label, {110, 100, 280, 15}, "Haavard Nord and Eirik Chambe-Eng, for Qt"},
        {kFreewareLine,
         ControlType::CentreLabel,
         {110, 145, 280, 15},
         "Freeware from the Velorin Ruru project"},
    }};
}

DialogStep HandleControl(AppContext& ctx, int control)
{
    switch (control) {
    case kOkButton:
        return DialogStep::End;
    case kMailLink:
        platform::OpenWithShell(ctx.launcher, ctx.programFolder, std::string("mailto:") + kContactAddress);
        break;
    case kWebLink:
        platform::OpenWithShell(ctx.launcher, ctx.programFolder, std::string("http://") + kWebHost);
        break;
    default:
        break;
    }
    return DialogStep::Continue;
}

} // namespace

void ShowAboutWindow(AppContext& ctx)
{
    // Loaded before the window opens; an unreadable file leaves the frame empty, unreported.
    auto picture = std::make_shared<platform::Image>();
    std::string error;
    if (!platform::LoadPicture(ctx.programFolder + "data/about.bmp", *picture, error))
        picture.reset();

    const std::string titleLine = "Velorin Ruru - " + ctx.versionText;
    if (!dialogs::OpenDialog(ctx.gui, {kWindow, "About Velorin Ruru", {400, 200}, kOkButton, kOkButton},
                             AboutControls(titleLine)))
        return;
    platform::SetPicture(ctx.gui, kWindow, kPicture, std::move(picture));
    dialogs::RunDialog(ctx.gui, kWindow, {[&ctx](int control) { return HandleControl(ctx, control); }, {}});
    platform::CloseWindow(ctx.gui, kWindow);
}

} // namespace ruru
