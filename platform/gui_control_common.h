// Helpers shared by the control units: where a new control goes and how it is registered.
#pragma once

#include "platform/gui_state.h"

namespace ruru::platform {

// The widget that receives new controls of `record`: the open container, else the client.
QWidget* ControlParent(WindowRecord& record);

// Registers `widget` as control `control` of `window`, replacing a control of that number.
ControlRecord& AddControl(WindowRecord& record, int control, ControlKind kind, QWidget* widget, Rect rect);

// Keeps the caption's bytes and draws it in a smaller size when it does not fit its room.
void SetCaption(WindowRecord& window, ControlRecord& record, std::string_view caption);

} // namespace ruru::platform
