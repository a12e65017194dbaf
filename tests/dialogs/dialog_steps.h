// Short names for what the dialog tests do again and again: open a dialog from the menu, read
// its controls, and write the document to a file whose bytes the test compares.
#pragma once

#include "tests/app/app_fixture.h"

#include <string>
#include <vector>

namespace ruru::testing {

inline std::vector<std::string> Entries(const platform::Gui& gui, int window, int control)
{
    std::vector<std::string> entries;
    for (int index = 0; index < platform::EntryCount(gui, window, control); ++index)
        entries.push_back(platform::EntryText(gui, window, control, index));
    return entries;
}

inline std::vector<std::string> TaskTexts(const RuruDocument& doc)
{
    std::vector<std::string> texts;
    for (const Task& task : doc.tasks.Items())
        texts.push_back(task.text);
    return texts;
}

inline std::vector<std::string> CategoryNames(const RuruDocument& doc)
{
    std::vector<std::string> names;
    for (const Category& category : doc.categories.items)
        names.push_back(category.name);
    return names;
}

// Save As to `path`; the to-do file then holds exactly what the document holds.
inline std::vector<ps::Step> SaveAsSteps(const std::string& path)
{
    return {ps::ChooseMenuItem(kMainWindow, item::SaveAs), ps::AnswerSaveFile(path)};
}

} // namespace ruru::testing
