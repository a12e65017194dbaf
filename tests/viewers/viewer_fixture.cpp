/*
 * Sets up the disk side of a viewer test under the fixture's folder: a to-do list with attached
 * files, the options file and pictures made on the spot. Lists of steps then drive the program,
 * and WaitUntil pumps events until a condition holds or the time is up.
 */
#include "tests/viewers/viewer_fixture.h"

#include "tests/media/event_pump.h"
#include "tests/media/fixture_writers.h"
#include "tests/media/sanitizer_options.h"

#include <fstream>

namespace ruru::testing {

std::string ViewerTest::ListWithFiles(const std::vector<std::string>& files)
{
    std::vector<Task> tasks;
    // Titles count from 1 and files from 0, so files[0] belongs to "File 1".
    for (std::size_t i = 0; i < files.size(); ++i) {
        Task task = MakeTask("File " + std::to_string(i + 1), "");
        task.externalFile = files[i];
        tasks.push_back(std::move(task));
    }
    return WriteTodoFile(folder.Projects() + "files.vlr", "Files", {}, tasks);
}

void ViewerTest::WriteOptions(const Settings& settings)
{
    std::ofstream(folder.Path() + kSettingsFile, std::ios::binary) << FormatSettings(settings);
}

std::string ViewerTest::Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const std::string path = folder.Path() + name;
    // EXPECT_TRUE notes a failure and carries on, so the path is returned even then.
    EXPECT_TRUE(test::WriteFile(path, bytes)) << path;
    return path;
}

std::string ViewerTest::WritePicture(const std::string& name, int width, int height)
{
    return Write(name, test::WritePng(test::MakePicture(width, height, test::PictureKind::Opaque),
                                      test::PngLayout::Rgb8));
}

std::vector<ps::Step> ViewerTest::ViewFileOfRow(int row)
{
    return {ps::SelectRow(kMainWindow, kTaskList, row), Menu(item::ViewExternalFile)};
}

bool ViewerTest::WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    return test::Pump(done, timeoutMs);
}

std::vector<ps::Step> Steps(std::initializer_list<std::vector<ps::Step>> parts)
{
    std::vector<ps::Step> all;
    // An initializer_list gives const access only, so the steps are copied, not moved.
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace ruru::testing
