// Any recently-used list must read without fault, and a list this program changes must read
// back as one that holds the file it added.
#include "desktop/recent_files.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::string_view kMime = "application/x-velorin-ruru";
    constexpr std::string_view kAdded = "/fuzz/a b&c.vlr";
    constexpr std::size_t kAll = std::numeric_limits<std::size_t>::max();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (ruru::RecentListsInXbel(input, kMime, 10).size() > 10)
        std::abort();
    const auto changed = ruru::XbelWithRecentList(input, kAdded, kMime, "2026-12-17T22:00:00.000001Z");
    if (!changed)
        return 0;
    const std::vector<std::string> lists = ruru::RecentListsInXbel(*changed, kMime, kAll);
    if (std::find(lists.begin(), lists.end(), kAdded) == lists.end())
        std::abort();
    return 0;
}
