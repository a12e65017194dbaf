// A decoded picture: the one copy of its pixels, shared by whoever shows it, so a
// window can never draw pixels that were already released.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace ruru::platform {

struct Image {
    int width = 0;  // pixels
    int height = 0; // pixels
    // Row-major, width * height values of 0xAARRGGBB, not premultiplied.
    std::vector<std::uint32_t> pixels;
};

using SharedImage = std::shared_ptr<const Image>;

} // namespace ruru::platform
