// Runs the whole program against a scripted person in a fresh program folder per test, so
// every test starts from zeroed state and its own files.
#pragma once

#include "app/startup.h"
#include "model/document.h"
#include "platform/gui.h"
#include "tests/harness/gui_script.h"
#include "view/context.h"
#include "view/main_window.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ruru::testing {

namespace ps = platform::testing;

// A program folder with data/ and projects/ under a unique temporary directory.
struct TempProgramFolder {
    explicit TempProgramFolder(bool withData = true);
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    std::string Path() const { return root.string() + "/"; }
    std::string Projects() const { return Path() + "projects/"; }

    std::filesystem::path root;
};

// The bytes of a to-do file as the program writes it (CR LF line ends).
std::string TodoFileBytes(const std::string& projectName, const std::vector<std::string>& categories,
                          const std::vector<Task>& tasks);
// Writes a to-do file with CR LF line ends; returns its path.
std::string WriteTodoFile(const std::string& path, const std::string& projectName,
                          const std::vector<std::string>& categories, const std::vector<Task>& tasks);
std::string ReadFile(const std::string& path);

Task MakeTask(std::string text, std::string category, std::string priority = "3", std::int8_t completed = 0);
// Five tasks, two of them in "Work", one without a category.
std::vector<Task> FiveTasks();

class AppTest : public ::testing::Test {
protected:
    explicit AppTest(bool withData = true) : folder(withData)
    {
        ctx.programFolder = folder.Path();
        ctx.startFolder = folder.Path();
    }

    // Plays the steps against a full run of the program and returns its exit code; every step
    // must have been played.
    int Run(const std::vector<std::string>& args, std::vector<ps::Step> steps);

    std::string Status(int field) const { return platform::StatusText(*gui, kMainWindow, field); }
    std::string Title() const { return platform::WindowTitle(*gui, kMainWindow); }
    int Rows() const { return platform::ListRowCount(*gui, kMainWindow, kTaskList); }
    std::vector<std::string> CategoryEntries() const;
    std::vector<std::string> RowTexts() const; // column 0 of every row

    static ps::Step Menu(int number) { return ps::ChooseMenuItem(kMainWindow, number); }
    // Exit with nothing to save.
    static ps::Step ExitClean() { return Menu(item::Exit); }

    int argc = 1;
    char programName[16] = "ruru_app_tests";
    char* argv[2] = {programName, nullptr};
    platform::GuiHandle gui = platform::CreateGui(argc, argv);
    ps::GuiScript script{*gui};
    AppContext ctx{*gui, script.requesters(), script.launcher()};
    TempProgramFolder folder;
};

} // namespace ruru::testing
