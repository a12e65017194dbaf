// Task texts for the model benchmarks: realistic mixed texts (shared verbs, so many keys
// share their first bytes), all-equal texts, and a few distinct texts in mixed case.
#pragma once

#include "model/document.h"

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace ruru::bench {

enum class TextKind { Mixed, AllEqual, TenDistinct };

inline std::vector<std::string> MakeTexts(TextKind kind, std::size_t count)
{
    static constexpr const char* verbs[] = {"Call",  "Buy",  "Write", "fix",   "Review", "Send",
                                            "clean", "Plan", "Book",  "check", "Pay",    "Update"};
    static constexpr const char* objects[] = {"invoice",     "the car",           "Anna",    "report draft",
                                              "garden",      "tickets to Berlin", "dentist", "Tax return",
                                              "kitchen tap", "Release notes",     "offer",   "bike"};
    std::mt19937 random(20261215);
    std::vector<std::string> texts;
    texts.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (kind == TextKind::AllEqual) {
            texts.emplace_back("Water the plants");
        } else if (kind == TextKind::TenDistinct) {
            const auto pick = random() % 10;
            texts.push_back(std::string(pick % 2 ? "TODO item " : "todo Item ") +
                            static_cast<char>('0' + pick));
        } else {
            texts.push_back(std::string(verbs[random() % 12]) + " " + objects[random() % 12] + " #" +
                            std::to_string(random() % 1000000));
        }
    }
    return texts;
}

inline RuruDocument MakeDocument(const std::vector<std::string>& texts)
{
    RuruDocument doc;
    doc.tasks.Reserve(texts.size());
    // Flags without a pattern, as in a real list: a pattern would flatter any branch on them.
    std::mt19937 random(1215);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Task task;
        task.text = texts[i];
        task.category = i % 3 ? "Home" : "Work";
        task.priority = std::to_string(1 + i % 5);
        task.completed = static_cast<std::int8_t>(random() % 10 < 3);
        task.index = static_cast<std::int32_t>(i + 1);
        doc.tasks.Append(std::move(task));
    }
    return doc;
}

} // namespace ruru::bench
