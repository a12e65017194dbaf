// Each option is one row pairing a check box with its field, so the boxes are filled and read
// back by the same table and no field can be shown from one box and stored from another.
#include "dialogs/options_dialog.h"

#include "modal/dialog_window.h"
#include "view/program_settings.h"

#include <array>
#include <string_view>

namespace ruru {

namespace {

using namespace options_dialog;
using dialogs::ControlSpec;
using dialogs::DialogStep;

constexpr platform::Size kInner{400, 300};

constexpr std::array<std::string_view, 2> kPages{"General", "Internal Viewers"};

// A control on one of the panel's pages, its rectangle relative to the page.
constexpr ControlSpec OnPage(int page, ControlSpec entry)
{
    entry.panel = kTabPanel;
    entry.page = page;
    return entry;
}

using enum dialogs::ControlType;

// Created in number order: the buttons, the panel, then each page's controls.
constexpr std::array<ControlSpec, 13> kControls{{
    {kOkButton, Button, {200, 270, 90, 20}, "Ok"},
    {kCancelButton, Button, {300, 270, 90, 20}, "Cancel"},
    {kTabPanel, TabPanel, {0, 5, kInner.width, kInner.height - 45}, {}, -1, -1, 0, kPages},
    OnPage(kGeneralPage, {kAutosortTasksBox, CheckBox, {10, 10, 190, 20}, "Autosort Task List"}),
    OnPage(kGeneralPage, {kAutosortCategoriesBox, CheckBox, {10, 30, 190, 20}, "Autosort Category List"}),
    OnPage(kGeneralPage, {kAssociateBox, CheckBox, {10, 50, 190, 20}, "Associate .vlr with Velorin Ruru"}),
    OnPage(kGeneralPage, {kAssignNowButton, Button, {200, 50, 100, 20}, "Assign Now"}),
    OnPage(kViewersPage, {kImageViewerBox,
                          CheckBox,
                          {10, 10, 390, 20},
                          "Use internal viewer for images (bmp,ico,png,jpg,tiff,tga)"}),
    OnPage(kViewersPage,
           {kVideoViewerBox, CheckBox, {10, 50, 390, 20}, "Use internal viewer for video (avi, mpg)"}),
    OnPage(kViewersPage,
           {kSoundPlayerBox, CheckBox, {10, 90, 390, 20}, "Use internal player for audio (wav, ogg)"}),
    OnPage(kViewersPage,
           {kImageOnTopBox, CheckBox, {20, 30, 380, 20}, "Always show image window ( window on top )"}),
    OnPage(kViewersPage,
           {kVideoOnTopBox, CheckBox, {20, 70, 380, 20}, "Always show video window ( window on top )"}),
}};

struct OptionBox {
    int control;
    std::int8_t Settings::*field;
};

// The Autosort boxes belong to no field: they open unchecked and are never read.
constexpr std::array<OptionBox, 6> kOptionBoxes{{
    {kAssociateBox, &Settings::associateOnStartup},
    {kImageViewerBox, &Settings::useInternalImageViewer},
    {kVideoViewerBox, &Settings::useInternalVideoViewer},
    {kSoundPlayerBox, &Settings::useInternalSoundPlayer},
    {kImageOnTopBox, &Settings::imageOnTop},
    {kVideoOnTopBox, &Settings::videoOnTop},
}};

void ShowOptions(AppContext& ctx)
{
    for (const OptionBox& box : kOptionBoxes)
        platform::SetChecked(ctx.gui, kWindow, box.control, ctx.settings.*box.field == 1);
}

void StoreOptions(AppContext& ctx)
{
    for (const OptionBox& box : kOptionBoxes)
        ctx.settings.*box.field = platform::IsChecked(ctx.gui, kWindow, box.control) ? 1 : 0;
    WriteProgramSettings(ctx);
}

DialogStep HandleControl(AppContext& ctx, int control)
{
    switch (control) {
    case kOkButton:
        StoreOptions(ctx);
        return DialogStep::End;
    case kCancelButton:
        return DialogStep::End;
    case kAssignNowButton:
        AssociateFileType(ctx);
        break;
    default:
        break;
    }
    return DialogStep::Continue;
}

} // namespace

void ShowOptionsDialog(AppContext& ctx)
{
    if (!dialogs::OpenDialog(ctx.gui, {kWindow, "Options", kInner, kOkButton, kCancelButton}, kControls))
        return;
    ShowOptions(ctx);
    dialogs::RunDialog(ctx.gui, kWindow, {[&ctx](int control) { return HandleControl(ctx, control); }, {}});
    platform::CloseWindow(ctx.gui, kWindow);
}

} // namespace ruru
