// Filter lists as the program writes them, turned into Qt's name filters.
#include "platform/file_filter.h"

#include <gtest/gtest.h>

namespace ruru::platform {
namespace {

TEST(ConvertFileFilter, PairsBecomeQtFilters)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Ruru Files (*.vlr)|*.vlr", "Ruru Files (*.vlr)"},
        {"All files (*.*)|*.*", "All files (*)"},
        {"Pictures|*.png;*.jpg|All|*.*", "Pictures (*.png *.jpg);;All (*)"},
        {"Ruru Files|*.vlr|", "Ruru Files (*.vlr)"},
        {"Odd (*.bak)|*.vlr", "Odd (*.vlr)"}, // the pattern part decides
        {"", ""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(ConvertFileFilter(input), expected) << input;
}

} // namespace
} // namespace ruru::platform
