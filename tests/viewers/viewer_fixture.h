// A whole program run with a list of tasks that carry attached files, the options that pick
// the viewers, and waits that keep the toolkit and the media services running under a
// deadline.
#pragma once

#include "tests/app/app_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace ruru::testing {

inline const std::string kMediaFixtures = RURU_MEDIA_FIXTURES;

class ViewerTest : public AppTest {
protected:
    // A to-do file with one task per attached file, in this order; returns its path.
    std::string ListWithFiles(const std::vector<std::string>& files);
    // data/config.dat with these options.
    void WriteOptions(const Settings& settings);
    // A file under the test's folder; returns its path.
    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes);
    std::string WritePicture(const std::string& name, int width, int height);

    // The person selects the row and opens its file from the menu.
    static std::vector<ps::Step> ViewFileOfRow(int row);

    // Keeps the toolkit and media running until `done` holds; false when `timeoutMs` ran out.
    static bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 10000);
};

// The steps of several lists one after the other.
std::vector<ps::Step> Steps(std::initializer_list<std::vector<ps::Step>> parts);

} // namespace ruru::testing
