// The buttons come first in the table, as they always have been created.
#include "dialogs/project_options.h"

#include "modal/dialog_window.h"
#include "model/document_edits.h"
#include "view/main_window.h"

#include <array>

namespace ruru {

namespace {

using namespace project_options;
using dialogs::ControlSpec;
using dialogs::ControlType;
using dialogs::DialogStep;

constexpr std::array<ControlSpec, 4> kControls{{
    {kOkButton, ControlType::Button, {200, 70, 90, 20}, "Ok"},
    {kCancelButton, ControlType::Button, {300, 70, 90, 20}, "Cancel"},
    {kNameField, ControlType::TextField, {100, 10, 290, 20}, {}},
    {kNameLabel, ControlType::RightLabel, {0, 13, 95, 20}, "Project Name", kNameField},
}};

// RunDialog calls this with a control's number, and the step returned decides whether the dialog
// goes on. Only "Ok" touches the document.
DialogStep HandleControl(AppContext& ctx, int control)
{
    if (control == kOkButton) {
        // Read while the window still exists, since it is closed only after RunDialog returns.
        // Nothing is checked here, so an empty field gives an empty name.
        SetProjectName(ctx.doc, platform::ControlText(ctx.gui, kWindow, kNameField));
        return DialogStep::End;
    }
    return control == kCancelButton ? DialogStep::End : DialogStep::Continue;
}

} // namespace

void ShowProjectOptionsDialog(AppContext& ctx)
{
    auto& gui = ctx.gui;
    if (dialogs::OpenDialog(gui, {kWindow, "Project Options", {400, 100}, kOkButton, kCancelButton},
                            kControls)) {
        // Filled before the loop runs: with the field left empty, a plain "Ok" would wipe the
        // name.
        platform::SetControlText(gui, kWindow, kNameField, ctx.doc.projectName);
        platform::FocusControl(gui, kWindow, kNameField);
        dialogs::RunDialog(gui, kWindow, {[&ctx](int control) { return HandleControl(ctx, control); }, {}});
        platform::CloseWindow(gui, kWindow);
    }
    // Stands outside the if because HandleControl changes only the document; this call carries the
    // name to the title.
    ShowProjectTitle(ctx);
}

} // namespace ruru
