// Converts the program's filter lists ("Description|pattern|..." as the requesters take them)
// into Qt's name filter string. Plain C++, so the conversion is tested without a display.
#pragma once

#include <string>
#include <string_view>

namespace ruru::platform {

// "Ruru Files (*.vlr)|*.vlr" -> "Ruru Files (*.vlr)"; "All files (*.*)|*.*" -> "All files (*)"
// (a name without a dot is a file too). Pairs are joined with ";;". Empty input: "".
std::string ConvertFileFilter(std::string_view filter);

} // namespace ruru::platform
