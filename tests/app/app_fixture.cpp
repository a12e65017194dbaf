// Helpers shared by the app tests: temporary program folders and to-do files on disk.
#include "tests/app/app_fixture.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace ruru::testing {

namespace {

std::filesystem::path UniqueFolder()
{
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("ruru_app_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
}

} // namespace

TempProgramFolder::TempProgramFolder(bool withData) : root(UniqueFolder())
{
    std::filesystem::create_directories(root / "projects");
    if (withData)
        std::filesystem::create_directories(root / "data");
}

TempProgramFolder::~TempProgramFolder()
{
    // The error_code overload does not throw on a file system error, which would otherwise end the
    // process from inside a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::string TodoFileBytes(const std::string& projectName, const std::vector<std::string>& categories,
                          const std::vector<Task>& tasks)
{
    std::string bytes;
    // One field per line and no escaping: a text holding a line break would shift every field
    // after it.
    const auto line = [&bytes](const std::string& text) { bytes += text + "\r\n"; };
    line(kFileHeader);
    line(projectName);
    line(std::to_string(categories.size()));
    for (const auto& name : categories)
        line(name);
    line(std::to_string(tasks.size()));
    for (const Task& task : tasks) {
        line(task.text);
        line(task.category);
        line(task.notes);
        line(task.priority);
        // The int8_t is promoted to int here, so 1 is written as the digit "1" and not as the byte
        // 1.
        line(std::to_string(task.completed));
        line(task.externalFile);
        line(std::to_string(task.index));
    }
    return bytes;
}

std::string WriteTodoFile(const std::string& path, const std::string& projectName,
                          const std::vector<std::string>& categories, const std::vector<Task>& tasks)
{
    // The temporary stream closes at the end of this statement, so the bytes are handed over
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << TodoFileBytes(projectName, categories, tasks);
    return path;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    // A missing or empty file inserts nothing, and the result is then an empty string.
    bytes << in.rdbuf();
    return bytes.str();
}

Task MakeTask(std::string text, std::string category, std::string priority, std::int8_t completed)
{
    Task task;
    task.text = std::move(text);
    task.category = std::move(category);
    task.priority = std::move(priority);
    task.completed = completed;
    return task;
}

std::vector<Task> FiveTasks()
{
    // Tests rely on this order: "Work" holds rows 1 and 3, "Home" rows 0 and 2, and row 2 alone is
    // completed.
    return {MakeTask("Paint door", "Home"), MakeTask("Write report", "Work", "1"),
            MakeTask("Call plumber", "Home", "2", 1), MakeTask("Review budget", "Work", "5"),
            MakeTask("Buy stamps", "")};
}

int AppTest::Run(const std::vector<std::string>& args, std::vector<ps::Step> steps)
{
    script.Add(std::move(steps));
    // The command-line file is read on its own thread, as the program's entry does.
    const std::string file = CommandLineFile(args, ctx.startFolder);
    const int code = RunProgram(ctx, args,
                                file.empty() ? std::future<StartFile>{}
                                             : BeginStartFileLoad(file, ctx.programFolder, true));
    // EXPECT, because gtest's ASSERT macros need a function returning void.
    EXPECT_TRUE(script.finished()) << "not every scripted step was played";
    return code;
}

std::vector<std::string> AppTest::CategoryEntries() const
{
    std::vector<std::string> entries;
    const int count = platform::EntryCount(*gui, kMainWindow, kCategoryBox);
    for (int index = 0; index < count; ++index)
        entries.push_back(platform::EntryText(*gui, kMainWindow, kCategoryBox, index));
    return entries;
}

std::vector<std::string> AppTest::RowTexts() const
{
    std::vector<std::string> texts;
    for (int row = 0; row < Rows(); ++row)
        texts.push_back(platform::ListCellText(*gui, kMainWindow, kTaskList, row, 0));
    return texts;
}

} // namespace ruru::testing
