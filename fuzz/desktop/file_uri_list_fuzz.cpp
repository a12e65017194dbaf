// Any bytes dropped as a URI list must read without fault into absolute paths, and each path
// written back as a URI of escaped bytes must read back as itself.
#include "desktop/file_uri_list.h"
#include "desktop/xml_text.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const ruru::FileUriList list = ruru::ReadFileUriList(input);
    for (const std::string& path : list.paths) {
        if (!path.starts_with('/') || (path.size() > 1 && path.ends_with('/')))
            std::abort();
        const std::string uri = "file://" + ruru::PercentEncoded(path);
        const ruru::FileUriList again = ruru::ReadFileUriList(uri);
        if (again.paths.size() != 1 || again.paths.front() != path)
            std::abort();
    }
    return 0;
}
