// Sizes, points and rectangles printed whole when a test compares them.
#pragma once

#include "platform/gui.h"

#include <ostream>

namespace ruru::platform {

inline void PrintTo(const Size& size, std::ostream* out)
{
    *out << size.width << " x " << size.height;
}
inline void PrintTo(const Point& point, std::ostream* out)
{
    *out << '(' << point.x << ", " << point.y << ')';
}
inline void PrintTo(const Rect& rect, std::ostream* out)
{
    *out << '(' << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << ')';
}

} // namespace ruru::platform
