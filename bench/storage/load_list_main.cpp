// Loads a to-do list as the program's start does: on a second thread, in a process of its own,
// with the programs' heap set-up, or with the C library's default heap after --plain-heap.
#include "storage/large_pages.h"
#include "storage/todo_file.h"

#include <cstdio>
#include <string_view>
#include <thread>

int main(int argc, char** argv)
{
    const bool plainHeap = argc == 3 && std::string_view(argv[2]) == "--plain-heap";
    if (argc != 2 && !plainHeap) {
        std::fprintf(stderr, "usage: ruru_load_list FILE [--plain-heap]\n");
        return 2;
    }
    if (!plainHeap)
        ruru::SetUpHeapForLargeLists();
    ruru::RuruDocument doc;
    ruru::LoadStatus status = ruru::LoadStatus::Unreadable;
    std::thread([&] {
        status = ruru::LoadDocument(doc, argv[1], "/", false, ruru::MissingFile::Fail);
    }).join();
    if (status != ruru::LoadStatus::Loaded) {
        std::fprintf(stderr, "ruru_load_list: cannot load %s\n", argv[1]);
        return 1;
    }
    return 0;
}
