// The toolbar icons we draw ourselves: every file the toolbar names must exist and decode
// through the same picture service the program uses, at the size the toolbar shows.
#include "platform/media/picture.h"

#include <gtest/gtest.h>
#include <string>

namespace ruru::testing {
namespace {

TEST(ToolbarIcons, EveryIconFileDecodesAt16Pixels)
{
    for (const char* name : {"taskadd", "taskedit", "taskdel", "tsortdown", "tsortup", "catadd", "catedit",
                             "csortdown", "csortup", "markdone", "viewexternal"}) {
        const std::string path = std::string(RURU_SOURCE_DIR) + "/data/" + name + ".ico";
        platform::Image image;
        std::string error;
        ASSERT_TRUE(platform::LoadPicture(path, image, error)) << path << ": " << error;
        EXPECT_EQ(image.width, 16) << path;
        EXPECT_EQ(image.height, 16) << path;
        // Transparent corners: the icons sit on any toolbar background.
        EXPECT_EQ(image.pixels[15 * 16 + 15] >> 24, 0u) << path;
    }
}

} // namespace
} // namespace ruru::testing
