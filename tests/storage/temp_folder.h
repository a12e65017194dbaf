// A fresh folder per test, removed afterwards, plus small whole-file helpers for fixtures.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace ruru::test {

// The folder lives as long as the object, so keep it in scope while its files are in use. `path`
// is set only once the folder really exists.
struct TempFolder {
    std::filesystem::path path;

    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ruru-storage-XXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs a writable buffer, and the name is read
        // back from that buffer.
        if (::mkdtemp(pattern.data()) != nullptr)
            path = pattern;
    }
    // A copy would remove the same folder a second time, while the other object still uses it.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder()
    {
        // The overload with an error code does not report failures by throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // The folder with a trailing '/', as the program folder is passed around.
    std::string Slash() const { return path.string() + "/"; }
    std::string File(const std::string& name) const { return (path / name).string(); }
};

inline void WriteBytes(const std::string& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& file)
{
    std::error_code error;
    // A file that is missing or has no size, such as a folder, reads as an empty string.
    const auto size = std::filesystem::file_size(file, error);
    if (error)
        return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::ifstream in(file, std::ios::binary);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Cut to what was really read, so a short read leaves no padding of zero bytes.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

} // namespace ruru::test
