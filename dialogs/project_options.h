// The Project Options dialog: the project's name.
#pragma once

#include "view/context.h"

namespace ruru {

// Window 4: its number and the numbers of its controls, for the tests that drive it.
namespace project_options {
inline constexpr int kWindow = 4;
inline constexpr int kOkButton = 11;
inline constexpr int kCancelButton = 12;
inline constexpr int kNameField = 13;
inline constexpr int kNameLabel = 20;
} // namespace project_options

// Window 4. "Ok" takes the field's text as the project name, whatever it is, and marks the
// document modified; every way out sets the window title from the name.
void ShowProjectOptionsDialog(AppContext& ctx);

} // namespace ruru
