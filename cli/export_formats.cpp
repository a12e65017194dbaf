#include "cli/export_formats.h"

#include "cli/export_html.h"
#include "cli/export_markdown.h"
#include "cli/export_output.h"
#include "model/text_rules.h"
#include "model/utf8_bytes.h"

#include <array>

namespace ruru {

// Names match exactly, case included. "ics" yields nullopt like any unknown name, so a caller that
// offers calendars has to test for it itself.
std::optional<ExportFormat> ExportFormatNamed(std::string_view name)
{
    if (name == "csv")
        return ExportFormat::Csv;
    if (name == "json")
        return ExportFormat::Json;
    if (name == "todotxt")
        return ExportFormat::TodoTxt;
    if (name == "markdown")
        return ExportFormat::Markdown;
    if (name == "html")
        return ExportFormat::Html;
    return std::nullopt;
}

namespace {

// ---- CSV ----

void CsvField(Output& out, std::string_view field)
{
    // Only a comma, a quote or a line break forces quotes, and a quote inside is doubled: the
    // field a "b", c is written as "a ""b"", c".
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out.Add(field);
        return;
    }
    out.Add('"');
    for (const char byte : field) {
        if (byte == '"')
            out.Add('"');
        out.Add(byte);
    }
    out.Add('"');
}

void CsvRecord(Output& out, const std::array<std::string_view, kRowColumns>& fields)
{
    for (std::size_t column = 0; column < fields.size(); ++column) {
        if (column > 0)
            out.Add(',');
        CsvField(out, fields[column]);
    }
}

// ---- JSON ----

void JsonString(Output& out, std::string_view text)
{
    out.Add('"');
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char byte = static_cast<unsigned char>(text[at]);
        // Asked first, so the branches below know that a valid sequence starts here. Quotes,
        // backslashes and control bytes are sequences of one byte, hence the steps of 1; longer
        // sequences are copied whole.
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0) {
            out.Add("\xEF\xBF\xBD"); // U+FFFD for a byte that is not UTF-8
            ++at;
        } else if (byte == '"' || byte == '\\') {
            out.Add('\\');
            out.Add(static_cast<char>(byte));
            ++at;
        } else if (byte < 0x20) {
            out.Add("\\u00");
            out.Hex(byte);
            ++at;
        } else {
            out.Add(text.substr(at, length));
            at += length;
        }
    }
    out.Add('"');
}

// One JSON object's members, with the commas between them.
struct JsonObject {
    // The opening brace is written with the first key, not on construction. At least one member
    // therefore has to come before End(), or the closing brace has no partner.
    Output& out;
    bool first = true;

    void Key(std::string_view key)
    {
        out.Add(first ? "{\"" : ", \"");
        first = false;
        // Keys are not escaped, so they have to be plain names without quotes or backslashes.
        out.Add(key);
        out.Add("\": ");
    }
    // "key": "text", and "keyBase64": "..." beside it when the text is not UTF-8.
    void Text(std::string_view key, std::string_view text)
    {
        Key(key);
        JsonString(out, text);
        if (IsUtf8(text))
            return;
        Key(std::string(key) + "Base64");
        out.Add('"');
        out.Add(Base64(text));
        out.Add('"');
    }
    void Number(std::string_view key, std::int64_t value)
    {
        Key(key);
        out.Number(value);
    }
    void End() { out.Add('}'); }
};

// ---- todo.txt ----

// The bytes a todo.txt word cannot hold as they are.
bool NeedsPercent(unsigned char byte)
{
    // The percent sign is included so that decoding is unambiguous: "a b%" becomes "a%20b%25".
    // Bytes from 0x80 up pass unchanged, which leaves UTF-8 text readable.
    return byte <= 0x20 || byte == 0x7F || byte == '%';
}

void PercentWord(Output& out, std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (NeedsPercent(byte)) {
            out.Add('%');
            out.Hex(byte);
        } else {
            out.Add(c);
        }
    }
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether `text` opens with `word` of `length` bytes that stands alone (the text ends or a
// space follows).
bool OpensWithWord(std::string_view text, std::size_t length)
{
    // Checks only what follows the first `length` bytes; the caller has compared those already.
    // The size tests come first so that text[length] is never read past the end.
    return text.size() == length || (text.size() > length && text[length] == ' ');
}

bool OpensWithDate(std::string_view text)
{
    // A 'd' stands for any digit and other characters for themselves. Only the shape counts, so
    // "9999-99-99" is taken for a date too.
    constexpr std::string_view kShape = "dddd-dd-dd";
    if (text.size() < kShape.size())
        return false;
    for (std::size_t i = 0; i < kShape.size(); ++i) {
        if (kShape[i] == 'd' ? !IsDigit(text[i]) : text[i] != kShape[i])
            return false;
    }
    return OpensWithWord(text, kShape.size());
}

// Whether a reader would take the start of `text` for a mark: a date wherever the text stands
// (after "x " it reads as the completion date, after a priority as the creation date), and at
// the start of the line also "x" (completed) and "(A)" (a priority).
bool ReadsAsMark(std::string_view text, bool startsLine)
{
    if (OpensWithDate(text))
        return true;
    if (!startsLine)
        return false;
    if (!text.empty() && text[0] == 'x' && OpensWithWord(text, 1))
        return true;
    return text.size() >= 3 && text[0] == '(' && text[1] >= 'A' && text[1] <= 'Z' && text[2] == ')' &&
           OpensWithWord(text, 3);
}

// "A" for the highest priority down to "E" for the lowest; 0 for any other priority text,
// which todo.txt cannot hold.
char PriorityLetter(std::string_view priority)
{
    const int rank = PriorityRank(priority);
    if (rank < 0)
        return 0;
    // Ranks rise with priority while letters fall. With five priorities, rank 4 gives 'A' + 5 - 1
    // - 4 = 'A' and rank 0 gives 'E'.
    return static_cast<char>('A' + (static_cast<int>(kPriorities.size()) - 1 - rank));
}

void TodoTxtLine(Output& out, const Task& task)
{
    // Only the value 1 counts as completed here; JSON writes the stored number as it is.
    const bool completed = task.completed == 1;
    const char letter = PriorityLetter(task.priority);
    bool startsLine = true;
    if (completed) {
        out.Add("x ");
        startsLine = false;
    } else if (letter != 0) {
        out.Add('(');
        out.Add(letter);
        out.Add(") ");
        startsLine = false;
    }
    std::string_view text = task.text;
    // Writing the first byte as %XX breaks the false mark. An open task without a priority letter
    // and with the text "x ray" becomes "%78 ray" and is not read as completed. A text that reads
    // as a mark is never empty, so text[0] exists.
    if (ReadsAsMark(text, startsLine)) {
        out.Add('%');
        out.Hex(static_cast<unsigned char>(text[0]));
        text.remove_prefix(1);
    }
    out.Add(text);
    const auto tag = [&](std::string_view prefix, std::string_view value) {
        if (value.empty())
            return;
        out.Add(' ');
        out.Add(prefix);
        PercentWord(out, value);
    };
    tag("+", task.category);
    tag("note:", task.notes);
    tag("file:", task.externalFile);
    // A completed line starts with "x " and has no "(A)", so the letter is kept in a tag at the
    // end.
    if (completed && letter != 0)
        tag("pri:", std::string_view(&letter, 1));
}

} // namespace

bool ExportDocument(const RuruDocument& doc, ExportFormat format, const std::string& filter,
                    const ChunkWrite& write)
{
    Output out{write};
    const auto shown = [&](const Task& task) { return ShownUnder(task, filter); };
    switch (format) {
    case ExportFormat::Csv:
        CsvRecord(out, {"Task", "Category", "Priority", "Notes", "Completed", "External File"});
        out.EndRecord("\r\n");
        for (const Task& task : doc.tasks.Items()) {
            if (!shown(task))
                continue;
            CsvRecord(out, {task.text, task.category, task.priority, task.notes,
                            CompletedText(task.completed), task.externalFile});
            if (!out.EndRecord("\r\n"))
                return false;
        }
        break;
    // The filter applies to the tasks only; all categories are listed. The arrays are written by
    // hand between the project's members, so the final "]}" closes the object in place of End().
    case ExportFormat::Json: {
        JsonObject project{out};
        project.Text("name", doc.projectName);
        out.Add(",\n \"categories\": [");
        bool first = true;
        for (const Category& category : doc.categories.items) {
            out.Add(first ? "\n  " : ",\n  ");
            first = false;
            JsonObject entry{out};
            entry.Text("name", category.name);
            entry.End();
        }
        out.Add("],\n \"tasks\": [");
        first = true;
        for (const Task& task : doc.tasks.Items()) {
            if (!shown(task))
                continue;
            out.Add(first ? "\n  " : ",\n  ");
            first = false;
            JsonObject entry{out};
            entry.Text("text", task.text);
            entry.Text("category", task.category);
            entry.Text("priority", task.priority);
            entry.Text("notes", task.notes);
            entry.Number("completed", task.completed);
            entry.Text("externalFile", task.externalFile);
            entry.Number("index", task.index);
            entry.End();
            if (!out.EndRecord(""))
                return false;
        }
        out.Add("]}");
        out.EndRecord("\n");
        break;
    }
    case ExportFormat::TodoTxt:
        for (const Task& task : doc.tasks.Items()) {
            if (!shown(task))
                continue;
            TodoTxtLine(out, task);
            if (!out.EndRecord("\n"))
                return false;
        }
        break;
    case ExportFormat::Markdown:
        // These writers get the filter itself, because they lay out the tasks on their own.
        if (!WriteMarkdown(doc, filter, out))
            return false;
        break;
    case ExportFormat::Html:
        if (!WriteHtml(doc, filter, out))
            return false;
        break;
    }
    // Hands over what is still held back, so success is known only after this call.
    return out.Flush();
}

} // namespace ruru
