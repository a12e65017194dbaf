#include "cli/export_markdown.h"

#include "model/text_rules.h"

#include <unordered_map>
#include <vector>

namespace ruru {
namespace {

// The characters that open or close Markdown markup somewhere (emphasis, links, code, tables,
// headings, list and block markers, HTML, entities, strikethrough, math, emoji codes).
// CommonMark reads any of them after a backslash as itself.
constexpr std::string_view kMarkup = "\\`*_{}[]()#+-.!|<>~&=:$";

// Where a task's continuation lines start: under the text after "- ".
constexpr std::string_view kItemBreak = "\\\n  ";

void MarkdownText(Output& out, std::string_view text, std::string_view lineBreak)
{
    bool afterCr = false;
    ForEachCharacter(text, [&](std::string_view character) {
        const bool lf = character == "\n";
        if (lf && afterCr) { // the LF of a CR LF
            afterCr = false;
            return;
        }
        afterCr = character == "\r";
        if (afterCr || lf) {
            out.Add(lineBreak);
            return;
        }
        if (character.size() == 1 && kMarkup.find(character[0]) != std::string_view::npos)
            out.Add('\\');
        out.Add(character);
    });
}

// A heading holds one line, so a line break in it is written as a character reference.
constexpr std::string_view kHeadingBreak = "&#10;";

void CategoryHeading(Output& out, std::string_view category)
{
    out.Add("## ");
    if (category.empty())
        out.Add("(no category)");
    else
        MarkdownText(out, category, kHeadingBreak);
    out.Add('\n');
}

void TaskItem(Output& out, const Task& task)
{
    out.Add(task.completed == 1 ? "- [x] " : "- [ ] ");
    MarkdownText(out, task.text, kItemBreak);
    if (!task.priority.empty()) {
        out.Add(" (priority ");
        MarkdownText(out, task.priority, kItemBreak);
        out.Add(')');
    }
    if (!task.notes.empty()) {
        out.Add(kItemBreak);
        MarkdownText(out, task.notes, kItemBreak);
    }
    if (!task.externalFile.empty()) {
        out.Add(kItemBreak);
        out.Add('[');
        MarkdownText(out, task.externalFile, kItemBreak);
        out.Add("](");
        out.Add(FileLinkTarget(task.externalFile));
        out.Add(')');
    }
}

// The shown tasks of one heading, in list order.
struct Section {
    std::string_view category;
    std::vector<const Task*> tasks{};
};

} // namespace

bool WriteMarkdown(const RuruDocument& doc, const std::string& filter, Output& out)
{
    std::vector<Section> sections;
    std::unordered_map<std::string_view, std::size_t> sectionOf;
    const auto sectionFor = [&](std::string_view category) -> Section& {
        const auto [found, added] = sectionOf.try_emplace(category, sections.size());
        if (added)
            sections.push_back({category});
        return sections[found->second];
    };
    for (const Category& category : doc.categories.items) {
        if (filter == kAllCategories || category.name == filter)
            sectionFor(category.name);
    }
    for (const Task& task : doc.tasks.Items()) {
        if (ShownUnder(task, filter))
            sectionFor(task.category).tasks.push_back(&task);
    }

    out.Add("# ");
    MarkdownText(out, doc.projectName, kHeadingBreak);
    out.Add('\n');
    for (const Section& section : sections) {
        out.Add('\n');
        CategoryHeading(out, section.category);
        if (!section.tasks.empty())
            out.Add('\n');
        for (const Task* task : section.tasks) {
            TaskItem(out, *task);
            if (!out.EndRecord("\n"))
                return false;
        }
    }
    return out.EndRecord("");
}

} // namespace ruru
