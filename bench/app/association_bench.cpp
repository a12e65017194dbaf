// Start-up to the first wait for an event with the file-type registration on and off. With it
// on, every start registers again; files that are already right are only read, so the steady
// cost stays small. The first registration into empty user folders (cache tools included) is
// measured beside it.
#include "app/startup.h"
#include "desktop/xdg_registration.h"
#include "platform/gui.h"
#include "tests/harness/gui_script.h"
#include "view/context.h"
#include "view/main_window.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace ruru;
namespace fs = std::filesystem;
namespace ps = platform::testing;

enum Association { kOff = 0, kOnRegistered = 1, kOnFirstTime = 2 };

// A program folder with its settings and icons, and user folders beside it.
struct AssociationFolders {
    explicit AssociationFolders(int association)
        : root(fs::temp_directory_path() / ("ruru_association_bench_" + std::to_string(::getpid())))
    {
        fs::create_directories(root / "program" / "data");
        fs::copy(fs::path(RURU_SOURCE_DIR) / "data" / "icons", root / "program" / "data" / "icons",
                 fs::copy_options::recursive);
        std::ofstream(root / "program" / "data" / "config.dat", std::ios::binary)
            << "ASSOCIATEVLR\r\n"
            << (association == kOff ? 0 : 1) << "\r\nENDFILE\r\n";
    }
    ~AssociationFolders()
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    std::string Program() const { return (root / "program").string() + "/"; }
    UserFolders User() const
    {
        return {(root / "home" / "share").string() + "/", (root / "home" / "config").string() + "/"};
    }

    fs::path root;
};

// Runs the program to its first wait and exits; returns the seconds up to the wait.
double StartOnce(const AssociationFolders& folders)
{
    int argc = 1;
    char name[] = "app_bench";
    char* argv[] = {name, nullptr};
    platform::GuiHandle gui = platform::CreateGui(argc, argv);
    ps::GuiScript script(*gui);
    AppContext ctx(*gui, script.requesters(), script.launcher());
    ctx.programFolder = folders.Program();
    ctx.startFolder = folders.Program();
    ctx.userFolders = folders.User();
    std::chrono::steady_clock::time_point waiting;
    script.Add({ps::Check([&] { waiting = std::chrono::steady_clock::now(); }),
                ps::ChooseMenuItem(kMainWindow, item::Exit)});
    const auto start = std::chrono::steady_clock::now();
    RunProgram(ctx, {});
    return std::chrono::duration<double>(waiting - start).count();
}

void BM_StartupWithAssociation(benchmark::State& state)
{
    const auto association = static_cast<int>(state.range(0));
    const AssociationFolders folders(association);
    if (association == kOnRegistered)
        StartOnce(folders); // the steady state: registered by an earlier start
    for (auto _ : state) {
        if (association == kOnFirstTime) {
            std::error_code ignored;
            fs::remove_all(folders.root / "home", ignored);
        }
        state.SetIterationTime(StartOnce(folders));
    }
}
BENCHMARK(BM_StartupWithAssociation)
    ->ArgName("association")
    ->Arg(kOff)
    ->Arg(kOnRegistered)
    ->Arg(kOnFirstTime)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The registration alone when everything is already in place: what each start pays for it.
void BM_RegistrationAlreadyRight(benchmark::State& state)
{
    const AssociationFolders folders(kOnRegistered);
    const XdgFileType type = RuruXdgFileType(folders.Program() + kProgramFileName);
    const std::string icons = folders.Program() + "data/icons/";
    if (!RegisterXdgFileType(type, folders.User(), icons).empty()) {
        state.SkipWithError("the first registration failed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(RegisterXdgFileType(type, folders.User(), icons));
}
BENCHMARK(BM_RegistrationAlreadyRight)->Unit(benchmark::kMicrosecond);

} // namespace
