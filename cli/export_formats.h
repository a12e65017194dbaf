// The list in the formats other tools read: CSV for spreadsheets, JSON for programs, todo.txt
// for the plain-text task tools, Markdown and HTML for people to read. The first three keep the
// bytes of the texts; where a format cannot hold a byte as it is, the escape used is the one
// written below and in ruru(1).
#pragma once

#include "model/document.h"
#include "storage/todo_format.h"

#include <optional>
#include <string>
#include <string_view>

namespace ruru {

enum class ExportFormat { Csv, Json, TodoTxt, Markdown, Html };

// "csv", "json", "todotxt", "markdown" or "html".
std::optional<ExportFormat> ExportFormatNamed(std::string_view name);

// Writes the tasks shown under `filter` ("All" for every task) in `format`:
// - CSV (RFC 4180): a header line and the six columns of the task list, CR LF line ends; a
//   field holding a comma, a double quote, CR or LF is quoted, its quotes doubled; all other
//   bytes as they are.
// - JSON: one object with "name", "categories" (objects with "name") and "tasks" (one object
//   per task: "text", "category", "priority", "notes", "completed" (the stored number, 1 for
//   completed), "externalFile", "index"). A text that is not valid UTF-8 is written with
//   U+FFFD for each bad byte, and beside it "<field>Base64" holds its exact bytes (RFC 4648).
// - todo.txt: one line per task, LF line ends: "x " when completed; the priority "5".."1" as
//   "(A) ".."(E) " (5 carries the most completion points, so it is the most urgent), on a
//   completed task as "pri:A".."pri:E" at the end; the text; the category as "+category";
//   "note:" and "file:" with the note and the attached file. In the category and the values
//   '%', space and the other bytes up to 0x20 and 0x7F are written as %XX. A text that a
//   todo.txt reader would take for a mark where it stands (a leading "x" or "(A)" word, a date)
//   gets its first byte written as %XX.
// - Markdown and HTML: as cli/export_markdown.h and cli/export_html.h describe.
// False when `write` refused a piece.
bool ExportDocument(const RuruDocument& doc, ExportFormat format, const std::string& filter,
                    const ChunkWrite& write);

} // namespace ruru
