// The toolbar icons we draw ourselves: every file the toolbar names must exist and decode
// through the same picture service the program uses, at the size the toolbar shows.
#include "platform/media/picture.h"

#include <gtest/gtest.h>
#include <string>

namespace ruru::testing {
namespace {

TEST(ToolbarIcons, EveryIconFileDecodesAsASquareToolbarPicture)
{
    for (const char* name : {"taskadd", "taskedit", "taskdel", "tsortdown", "tsortup", "catadd", "catedit",
                             "csortdown", "csortup", "markdone", "viewexternal"}) {
        const std::string path = std::string(RURU_SOURCE_DIR) + "/data/" + name + ".ico";
        platform::Image image;
        std::string error;
        ASSERT_TRUE(platform::LoadPicture(path, image, error)) << path << ": " << error;
        // Each file holds the picture at 16 and at 32 pixels; a reader may take either.
        EXPECT_TRUE(image.width == 16 || image.width == 32) << path << ": " << image.width;
        EXPECT_EQ(image.height, image.width) << path;
        // Transparent corners: the icons sit on any toolbar background.
        ASSERT_FALSE(image.pixels.empty()) << path;
        EXPECT_EQ(image.pixels.back() >> 24, 0u) << path;
        EXPECT_EQ(image.pixels.front() >> 24, 0u) << path;
    }
}

} // namespace
} // namespace ruru::testing
