#include "calendar/vtodo.h"

#include "desktop/file_uri_list.h"
#include "desktop/xml_text.h"
#include "model/text_rules.h"
#include "model/utf8_bytes.h"
#include "storage/file_names.h"

#include <array>
#include <cstring>
#include <string>

namespace ruru {
namespace {

constexpr const char* kPriorityText = "X-VELORIN-RURU-PRIORITY";
constexpr std::string_view kBytesSuffix = "-BASE64";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD

// PRIORITY of priority "1".."5": 5 carries the most completion points, so it is the most urgent.
constexpr std::array<int, 5> kPriorityNumbers{9, 7, 5, 3, 1};

// Where a text goes, and whether it is one value of a list (CATEGORIES) or an X- property,
// which libical writes without escaping ',' and ';': such a text holding one is replaced too.
struct TextProperty {
    icalproperty_kind kind;
    const char* name; // as written, for the name of its bytes' property
    bool plainOnly;
};

constexpr TextProperty kSummary{ICAL_SUMMARY_PROPERTY, "SUMMARY", false};
constexpr TextProperty kDescription{ICAL_DESCRIPTION_PROPERTY, "DESCRIPTION", false};
constexpr TextProperty kCategories{ICAL_CATEGORIES_PROPERTY, "CATEGORIES", true};
constexpr TextProperty kPriority{ICAL_X_PROPERTY, kPriorityText, true};

bool Unwritable(unsigned char byte, bool plainOnly)
{
    return (byte < 0x20 && byte != '\t') || byte == 0x7F || (plainOnly && (byte == ',' || byte == ';'));
}

// The text with U+FFFD for each byte that cannot be written as it is.
std::string Writable(std::string_view text, bool plainOnly)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0 || (length == 1 && Unwritable(static_cast<unsigned char>(text[at]), plainOnly))) {
            out += kReplacement;
            ++at;
        } else {
            out += text.substr(at, length);
            at += length;
        }
    }
    return out;
}

// libical drops the blanks at either end of a value as it reads it.
std::string_view WithoutEndBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The value written for a text: U+FFFD alone for nothing but blanks, which libical would read
// as no value at all.
std::string Shown(std::string_view text, bool plainOnly)
{
    std::string shown = Writable(text, plainOnly);
    return WithoutEndBlanks(shown).empty() ? std::string(kReplacement) : shown;
}

std::string BytesPropertyName(const TextProperty& property)
{
    std::string name = property.name;
    if (!name.starts_with("X-"))
        name = "X-VELORIN-RURU-" + name;
    return name + std::string(kBytesSuffix);
}

icalproperty* NewX(const char* name, const char* value)
{
    icalproperty* property = icalproperty_new_x(value);
    icalproperty_set_x_name(property, name);
    return property;
}

icalproperty* NewText(const TextProperty& property, const std::string& value)
{
    if (property.kind == ICAL_X_PROPERTY)
        return NewX(property.name, value.c_str());
    icalproperty* made = icalproperty_new(property.kind);
    icalproperty_set_value(made, icalvalue_new_text(value.c_str()));
    return made;
}

void AddText(icalcomponent* todo, const TextProperty& property, const std::string& text)
{
    const std::string shown = Shown(text, property.plainOnly);
    icalcomponent_add_property(todo, NewText(property, shown));
    if (shown != text || WithoutEndBlanks(text).size() != text.size())
        icalcomponent_add_property(todo, NewX(BytesPropertyName(property).c_str(), Base64(text).c_str()));
}

icalproperty* FindX(icalcomponent* todo, std::string_view name)
{
    for (icalproperty* property = icalcomponent_get_first_property(todo, ICAL_X_PROPERTY); property;
         property = icalcomponent_get_next_property(todo, ICAL_X_PROPERTY)) {
        if (const char* found = icalproperty_get_x_name(property); found && found == name)
            return property;
    }
    return nullptr;
}

icalproperty* FindText(icalcomponent* todo, const TextProperty& property)
{
    return property.kind == ICAL_X_PROPERTY ? FindX(todo, property.name)
                                            : icalcomponent_get_first_property(todo, property.kind);
}

// A list stores each text on one line.
std::string OnOneLine(std::string text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r' || text[at] == '\n') {
            out += ' ';
            if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n')
                ++at;
        } else {
            out += text[at];
        }
    }
    return out;
}

// The property's text, or the exact bytes carried beside it while they still match it.
std::optional<std::string> ReadText(icalcomponent* todo, const TextProperty& property)
{
    icalproperty* found = FindText(todo, property);
    if (!found)
        return std::nullopt;
    const icalvalue* value = icalproperty_get_value(found);
    const char* raw = nullptr;
    if (value)
        raw = property.kind == ICAL_X_PROPERTY ? icalvalue_get_x(value) : icalvalue_get_text(value);
    std::string text = raw ? raw : "";
    if (icalproperty* carried = FindX(todo, BytesPropertyName(property))) {
        const char* encoded = icalproperty_get_x(carried);
        if (std::optional<std::string> bytes = FromBase64(encoded ? encoded : "");
            bytes && WithoutEndBlanks(Shown(*bytes, property.plainOnly)) == text)
            text = std::move(*bytes);
    }
    return OnOneLine(std::move(text));
}

std::string PriorityOfNumber(int number)
{
    // 1-2 -> "5", 3-4 -> "4", 5 -> "3", 6-7 -> "2", 8-9 -> "1".
    constexpr std::array<std::string_view, 10> kBands{"", "5", "5", "4", "4", "3", "2", "2", "1", "1"};
    return number >= 1 && number <= 9 ? std::string(kBands[static_cast<std::size_t>(number)]) : std::string();
}

// The path of the first ATTACH that is a file of this machine. Another URI is no file the
// program could open, so it is left out.
std::string AttachedFile(icalcomponent* todo)
{
    for (icalproperty* property = icalcomponent_get_first_property(todo, ICAL_ATTACH_PROPERTY); property;
         property = icalcomponent_get_next_property(todo, ICAL_ATTACH_PROPERTY)) {
        icalattach* attach = icalproperty_get_attach(property);
        if (!attach || !icalattach_get_is_url(attach))
            continue;
        const char* url = icalattach_get_url(attach);
        if (const std::optional<FileUri> uri = ParseFileUri(url ? url : ""); uri && IsLocalHost(uri->host))
            return OnOneLine(uri->path);
    }
    return {};
}

} // namespace

Component VtodoOfTask(const Task& task, const VtodoPlace& place)
{
    Component todo{icalcomponent_new(ICAL_VTODO_COMPONENT)};
    icalcomponent* out = todo.get();
    const icaltimetype now = icaltime_from_timet_with_zone(place.now, 0, icaltimezone_get_utc_timezone());
    icalcomponent_add_property(out, icalproperty_new_uid(std::string(place.uid).c_str()));
    icalcomponent_add_property(out, icalproperty_new_dtstamp(now));
    // libical refuses an empty value, so an empty text has no SUMMARY, as no note has no DESCRIPTION.
    if (!task.text.empty())
        AddText(out, kSummary, task.text);
    if (!task.notes.empty())
        AddText(out, kDescription, task.notes);
    if (!task.category.empty())
        AddText(out, kCategories, task.category);
    if (const int rank = PriorityRank(task.priority); rank >= 0)
        icalcomponent_add_property(
            out, icalproperty_new_priority(kPriorityNumbers[static_cast<std::size_t>(rank)]));
    else if (!task.priority.empty())
        AddText(out, kPriority, task.priority);
    if (task.completed == 1) {
        icalcomponent_add_property(out, icalproperty_new_status(ICAL_STATUS_COMPLETED));
        icalcomponent_add_property(out, icalproperty_new_completed(now));
        icalcomponent_add_property(out, icalproperty_new_percentcomplete(100));
    } else {
        icalcomponent_add_property(out, icalproperty_new_status(ICAL_STATUS_NEEDSACTION));
    }
    if (!task.externalFile.empty()) {
        const std::string uri =
            "file://" + PercentEncoded(ResolvePath(place.attachFolder, task.externalFile));
        icalattach* attach = icalattach_new_from_url(uri.c_str());
        icalproperty* property = icalproperty_new_attach(attach);
        icalattach_unref(attach);
        icalproperty_add_parameter(property, icalparameter_new_value(ICAL_VALUE_URI));
        icalcomponent_add_property(out, property);
    }
    return todo;
}

Task TaskOfVtodo(icalcomponent* todo)
{
    Task task;
    task.text = ReadText(todo, kSummary).value_or("");
    task.notes = ReadText(todo, kDescription).value_or("");
    task.category = ReadText(todo, kCategories).value_or("");
    // Our own priority text only where no other program has set a PRIORITY since.
    icalproperty* priority = icalcomponent_get_first_property(todo, ICAL_PRIORITY_PROPERTY);
    task.priority = PriorityOfNumber(priority ? icalproperty_get_priority(priority) : 0);
    if (task.priority.empty())
        task.priority = ReadText(todo, kPriority).value_or("");
    icalproperty* status = icalcomponent_get_first_property(todo, ICAL_STATUS_PROPERTY);
    const bool completed = status
                               ? icalproperty_get_status(status) == ICAL_STATUS_COMPLETED
                               : icalcomponent_get_first_property(todo, ICAL_COMPLETED_PROPERTY) != nullptr;
    task.completed = completed ? 1 : 0;
    task.externalFile = AttachedFile(todo);
    return task;
}

} // namespace ruru
