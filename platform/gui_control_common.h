// Helpers shared by the control units: where a new control goes and how it is registered.
#pragma once

#include "platform/gui_state.h"

namespace ruru::platform {

// The widget that receives new controls of `record`: the open container, else the client.
QWidget* ControlParent(WindowRecord& record);

// Registers `widget` as control `control` of `window`, replacing a control of that number.
ControlRecord& AddControl(WindowRecord& record, int control, ControlKind kind, QWidget* widget, Rect rect);

// After a caption or a rectangle changed: fits the window's captions again if FitCaptions did.
void RefitCaptions(Gui& gui, int window);

} // namespace ruru::platform
