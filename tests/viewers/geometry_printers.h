// Sizes, points and rectangles compared and printed whole in the viewer tests.
#pragma once

#include "platform/gui.h"

#include <ostream>

namespace ruru::platform {

// Gives Size, Point and Rect field-by-field equality and PrintTo overloads, which GoogleTest finds
// by argument-dependent lookup because they share the types' namespace. One EXPECT_EQ then
// compares a whole value, and a failure prints its numbers, such as 200 x 150, instead of raw
// bytes.
inline bool operator==(const Size& a, const Size& b)
{
    return a.width == b.width && a.height == b.height;
}
inline bool operator==(const Point& a, const Point& b)
{
    return a.x == b.x && a.y == b.y;
}
inline bool operator==(const Rect& a, const Rect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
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
