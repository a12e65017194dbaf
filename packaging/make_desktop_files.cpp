// Writes the desktop entry and the mime package that the installed program ships, from the
// same text functions as the registration in the user's folders, so the two never differ.
//     ruru_desktop_files OUTPUT_FOLDER PROGRAM
#include "desktop/xdg_entries.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

namespace {

bool WriteText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out.flush());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: ruru_desktop_files OUTPUT_FOLDER PROGRAM\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    const ruru::XdgFileType type = ruru::RuruXdgFileType(argv[2]);
    const std::optional<std::string> entry = ruru::DesktopEntryText(type);
    if (!entry || !WriteText(folder + type.DesktopId(), *entry) ||
        !WriteText(folder + type.name + ".xml", ruru::MimePackageText(type))) {
        std::fprintf(stderr, "ruru_desktop_files: cannot write into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
