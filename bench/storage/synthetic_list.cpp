/*
 * Builds a made-up to-do list in memory and saves it through WriteDocument. MakeSyntheticList
 * draws words from the fixed tables below with one seeded generator, adds some optional fields by
 * percentage and numbers the tasks from 1. WriteSyntheticListFile runs it, gives the document a
 * path and reports whether the save worked. All draws come from the same random stream, so adding,
 * removing or moving one changes the rest of the list for a given seed.
 */
#include "bench/storage/synthetic_list.h"

#include "storage/todo_file.h"

#include <array>
#include <random>
#include <string_view>

namespace ruru::bench {
namespace {

constexpr std::array<std::string_view, 12> kCategories = {"Home",    "Work",    "Garden", "Errands",
                                                          "Reading", "Finance", "Health", "Car",
                                                          "Kids",    "Travel",  "Music",  "Misc"};
constexpr std::array<std::string_view, 16> kVerbs = {"Paint", "Call",  "Buy",   "Fix",  "Email", "Read",
                                                     "Clean", "Book",  "Pay",   "Plan", "Sort",  "Return",
                                                     "Order", "Check", "Write", "Water"};
constexpr std::array<std::string_view, 16> kObjects = {
    "the garden door",      "Anna about the invoice",  "new light bulbs", "the leaking tap",
    "the landlord",         "chapter 4 of the report", "the garage",      "flights to Lisbon",
    "the electricity bill", "the school trip",         "old photos",      "the library books",
    "printer ink",          "tyre pressure",           "a birthday card", "the tomatoes"};
constexpr std::array<std::string_view, 8> kNotes = {
    "before the weekend",       "ask for the receipt",        "see email from Monday",
    "only if it does not rain", "the blue one, not the grey", "compare three offers first",
    "deadline is end of month", "remember the spare key"};
constexpr std::array<std::string_view, 5> kFiles = {
    "/home/user/Pictures/IMG_4821.jpg", "/home/user/Documents/invoice-2024-03.pdf",
    "/home/user/Music/idea.ogg", "projects/plans/garden.png", "/home/user/Videos/tap-repair.mp4"};

} // namespace

RuruDocument MakeSyntheticList(std::size_t taskCount, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> percent(0, 99);
    // One wide range serves tables of different sizes, each draw being cut down by the remainder:
    // a draw of 25 gives 25 % 12 = 1, the category "Work".
    std::uniform_int_distribution<std::size_t> pick(0, 1U << 20);
    RuruDocument doc;
    doc.header = kFileHeader;
    doc.projectName = "Synthetic list";
    for (std::string_view name : kCategories)
        doc.categories.items.push_back({std::string(name)});
    doc.tasks.Reserve(taskCount);
    for (std::size_t i = 0; i < taskCount; ++i) {
        Task task;
        task.text = std::string(kVerbs[pick(random) % kVerbs.size()]) + " " +
                    std::string(kObjects[pick(random) % kObjects.size()]);
        // Tasks 0, 7, 14 and so on get their position as a tag, as in "Buy the tomatoes #7".
        if (i % 7 == 0)
            task.text += " #" + std::to_string(i);
        task.category = kCategories[pick(random) % kCategories.size()];
        // percent yields 0 to 99, so 40 of its 100 values pass. The note itself is drawn only
        // then.
        if (percent(random) < 40)
            task.notes = kNotes[pick(random) % kNotes.size()];
        // The remainder is 0 to 4, so priorities run from "1" to "5": a draw of 13 gives "4".
        task.priority = std::to_string(1 + pick(random) % 5);
        task.completed = percent(random) < 30 ? 1 : 0;
        if (percent(random) < 10)
            task.externalFile = kFiles[pick(random) % kFiles.size()];
        task.index = static_cast<std::int32_t>(i + 1);
        doc.tasks.Append(std::move(task));
    }
    doc.tasks.Last();
    doc.categories.Last();
    // Equals the index of the last task, or 0 for an empty list.
    doc.taskCounter = static_cast<std::int32_t>(taskCount);
    return doc;
}

bool WriteSyntheticListFile(const std::string& path, std::size_t taskCount, std::uint32_t seed)
{
    RuruDocument doc = MakeSyntheticList(taskCount, seed);
    // Set before the save, as WriteDocument takes its target from the document.
    doc.path = path;
    return WriteDocument(doc, "/").ok;
}

} // namespace ruru::bench
