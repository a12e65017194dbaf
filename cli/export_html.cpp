/*
 * Builds the page in one pass: the fixed head, the project's name as title and heading, then a
 * table row per shown task. Document text goes through HtmlText, which escapes markup and replaces
 * characters a page may not hold; link targets need no escaping because they arrive
 * percent-encoded. Output gathers the bytes, and the EndRecord after each row is where a refused
 * write is noticed and ends the work.
 */
#include "cli/export_html.h"

#include "model/text_rules.h"

#include <array>
#include <cstdint>

namespace ruru {
namespace {

constexpr std::string_view kHead = R"(<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8"/>
<style>
body { font-family: sans-serif; margin: 1.5em; }
table { border-collapse: collapse; }
th, td { border: 1px solid #999; padding: 0.2em 0.5em; text-align: left; vertical-align: top; white-space: pre-wrap; }
th { background: #eee; }
</style>
<title>)";

constexpr std::array<std::string_view, kRowColumns> kColumns{"Task",  "Category",  "Priority",
                                                             "Notes", "Completed", "External File"};
// Index of "External File" in kColumns; it must follow the cell order of TaskRowCells.
constexpr std::size_t kFileColumn = 5;

// The code point of one valid UTF-8 sequence.
std::uint32_t CodePoint(std::string_view character)
{
    const auto lead = static_cast<unsigned char>(character[0]);
    if (character.size() == 1)
        return lead;
    // The shift leaves the payload bits of the lead byte. For E2 82 AC the mask is 0x0F, giving 2,
    // then 0x82, then 0x20AC.
    std::uint32_t code = lead & (0x7Fu >> character.size());
    for (std::size_t i = 1; i < character.size(); ++i)
        code = (code << 6) | (static_cast<unsigned char>(character[i]) & 0x3Fu);
    return code;
}

// HTML's parser reports control characters and noncharacters as errors, and XML refuses most.
bool AllowedInPage(std::uint32_t code)
{
    if (code < 0x20)
        return code == '\t' || code == '\n' || code == '\r';
    if (code >= 0x7F && code <= 0x9F)
        return false;
    // The mask catches the last two code points of each plane, such as U+FFFE and U+1FFFF.
    return !(code >= 0xFDD0 && code <= 0xFDEF) && (code & 0xFFFE) != 0xFFFE;
}

void HtmlText(Output& out, std::string_view text)
{
    ForEachCharacter(text, [&](std::string_view character) {
        // The first byte is enough to choose: bytes of longer sequences are 0x80 or above and
        // match no case here.
        switch (character[0]) {
        case '&':
            out.Add("&amp;");
            return;
        case '<':
            out.Add("&lt;");
            return;
        case '>':
            out.Add("&gt;");
            return;
        case '"':
            out.Add("&quot;");
            return;
        case '\'':
            out.Add("&#39;");
            return;
        default:
            out.Add(AllowedInPage(CodePoint(character)) ? character : kReplacementCharacter);
        }
    });
}

void Cell(Output& out, std::string_view text, bool link)
{
    out.Add("<td>");
    // An empty path gets no link, since an empty href would lead back to the page itself.
    if (link && !text.empty()) {
        out.Add("<a href=\"");
        out.Add(FileLinkTarget(text));
        out.Add("\">");
        HtmlText(out, text);
        out.Add("</a>");
    } else {
        HtmlText(out, text);
    }
    out.Add("</td>");
}

} // namespace

bool WriteHtml(const RuruDocument& doc, const std::string& filter, Output& out)
{
    out.Add(kHead);
    HtmlText(out, doc.projectName);
    out.Add("</title>\n</head>\n<body>\n<h1>");
    HtmlText(out, doc.projectName);
    out.Add("</h1>\n<table>\n<thead>\n<tr>");
    for (const std::string_view column : kColumns) {
        out.Add("<th>");
        out.Add(column);
        out.Add("</th>");
    }
    out.Add("</tr>\n</thead>\n<tbody>\n");
    for (const Task& task : doc.tasks.Items()) {
        if (!ShownUnder(task, filter))
            continue;
        out.Add("<tr>");
        const auto cells = TaskRowCells(task);
        for (std::size_t column = 0; column < cells.size(); ++column)
            Cell(out, cells[column], column == kFileColumn);
        out.Add("</tr>");
        if (!out.EndRecord("\n"))
            return false;
    }
    out.Add("</tbody>\n</table>\n</body>\n</html>");
    // EndRecord hands on only full pieces, so the rest stays in `pending` until the caller flushes
    // it.
    return out.EndRecord("\n");
}

} // namespace ruru
