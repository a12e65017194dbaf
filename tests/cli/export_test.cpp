// `ruru export`: small lists against hand-written expected output, and larger awkward ones
// parsed back with an independent reader of each format (an RFC 4180 reader here, Qt's JSON
// parser) to the exact bytes of the list.
#include "model/text_rules.h"
#include "storage/todo_file.h"
#include "tests/cli/cli_fixture.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace {

namespace fs = std::filesystem;
using ruru::test::CliTest;
using ruru::test::FixturePath;
using ruru::test::RunResult;

// Runs each format over the same small fixture and compares complete outputs, so line ends, key
// order and spacing are fixed too. It then exports a category that has no tasks.
TEST_F(CliTest, ExportsOfASmallListReadAsWrittenByHand)
{
    const std::string garden = FixturePath("garden.vlr");
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    const Case cases[] = {
        {{"--format", "csv"},
         "Task,Category,Priority,Notes,Completed,External File\r\n"
         "Paint door,Home,2,,No,\r\n"
         "zeta report,Work,5,due friday,Yes,/tmp/report.pdf\r\n"
         "Alpha,Home,1,,Yes,\r\n"
         "menu \xff,Caf\xe9,-,non-UTF-8 \xfe,No,\r\n"},
        {{"--format", "csv", "-c", "Work"},
         "Task,Category,Priority,Notes,Completed,External File\r\n"
         "zeta report,Work,5,due friday,Yes,/tmp/report.pdf\r\n"},
        {{"--format=json"},
         "{\"name\": \"Garden\",\n"
         " \"categories\": [\n"
         "  {\"name\": \"Home\"},\n"
         "  {\"name\": \"Work\"},\n"
         "  {\"name\": \"Caf\xef\xbf\xbd\", \"nameBase64\": \"Q2Fm6Q==\"}],\n"
         " \"tasks\": [\n"
         "  {\"text\": \"Paint door\", \"category\": \"Home\", \"priority\": \"2\", \"notes\": \"\", "
         "\"completed\": 0, \"externalFile\": \"\", \"index\": 1},\n"
         "  {\"text\": \"zeta report\", \"category\": \"Work\", \"priority\": \"5\", \"notes\": \"due "
         "friday\", "
         "\"completed\": 1, \"externalFile\": \"/tmp/report.pdf\", \"index\": 2},\n"
         "  {\"text\": \"Alpha\", \"category\": \"Home\", \"priority\": \"1\", \"notes\": \"\", "
         "\"completed\": 1, \"externalFile\": \"\", \"index\": 3},\n"
         "  {\"text\": \"menu \xef\xbf\xbd\", \"textBase64\": \"bWVudSD/\", \"category\": "
         "\"Caf\xef\xbf\xbd\", "
         "\"categoryBase64\": \"Q2Fm6Q==\", \"priority\": \"-\", \"notes\": \"non-UTF-8 \xef\xbf\xbd\", "
         "\"notesBase64\": \"bm9uLVVURi04IP4=\", \"completed\": -1, \"externalFile\": \"\", \"index\": "
         "0}]}\n"},
        {{"--format", "todotxt"},
         "(D) Paint door +Home\n"
         "x zeta report +Work note:due%20friday file:/tmp/report.pdf pri:A\n"
         "x Alpha +Home pri:E\n"
         "menu \xff +Caf\xe9 note:non-UTF-8%20\xfe\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"export", garden};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult run = Ruru(args);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out, c.expected) << c.args[0] << " " << c.args.back();
    }

    // A category without tasks.
    const std::string copy = Copy("garden.vlr");
    // The category is added to a copy, as the fixture is shared with other tests. The JSON export
    // then lists all the categories despite the filter; only the tasks are narrowed, here to none.
    ASSERT_EQ(Ruru({"category", "add", copy, "Garage"}).code, 0);
    EXPECT_EQ(Ruru({"export", copy, "--format", "json", "-c", "Garage"}).out,
              "{\"name\": \"Garden\",\n"
              " \"categories\": [\n"
              "  {\"name\": \"Home\"},\n"
              "  {\"name\": \"Work\"},\n"
              "  {\"name\": \"Caf\xef\xbf\xbd\", \"nameBase64\": \"Q2Fm6Q==\"},\n"
              "  {\"name\": \"Garage\"}],\n"
              " \"tasks\": []}\n");
}

TEST_F(CliTest, TodoTxtMarksThatATextCouldFakeAreEscaped)
{
    struct Case {
        ruru::Task task;
        std::string line;
    };
    // Only a text that would be read as a mark is changed, and only in its first character: x
    // becomes %78, "(" becomes %28 and 2 becomes %32. "xylophone", "(b)" and "2024-05-0x" don't
    // form a mark and stay. After a priority "x again" is harmless, but a date there would still
    // count as one, so it is escaped. Priority 7 has no letter, and completed 2 does not count as
    // done. In tag values spaces and tabs are encoded too, since a blank would end the tag.
    const Case cases[] = {
        {{.text = "x marks the spot"}, "%78 marks the spot"},
        {{.text = "x", .priority = "-"}, "%78"},
        {{.text = "xylophone"}, "xylophone"},
        {{.text = "(B) later"}, "%28B) later"},
        {{.text = "(b) later"}, "(b) later"},
        {{.text = "2024-05-01 party", .priority = "7"}, "%32024-05-01 party"},
        {{.text = "2024-05-01", .priority = "5"}, "(A) %32024-05-01"},
        {{.text = "2024-05-0x"}, "2024-05-0x"},
        {{.text = "x again", .priority = "4"}, "(B) x again"},
        {{.text = "x done", .priority = "3", .completed = 1}, "x x done pri:C"},
        {{.text = "half done", .priority = "2", .completed = 2}, "(D) half done"},
        {{.text = "call",
          .notes = "tab\there",
          .category = "Big 100% job",
          .priority = "1",
          .externalFile = "/my files/a b.pdf"},
         "(E) call +Big%20100%25%20job note:tab%09here file:/my%20files/a%20b.pdf"},
    };
    // All cases go into one list and one run; the output has a line per task in list order, so the
    // expected lines are joined in the same order.
    ruru::RuruDocument doc;
    std::string expected;
    for (const Case& c : cases) {
        doc.tasks.Append(c.task);
        expected += c.line + "\n";
    }
    doc.path = (dir / "marks.vlr").string();
    ASSERT_TRUE(ruru::WriteDocument(doc, "/").ok);
    EXPECT_EQ(Ruru({"export", doc.path, "--format", "todotxt"}).out, expected);
}

// RFC 4180: records end at CR LF outside quotes; a quoted field doubles its quotes.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text)
{
    // Walks the text once with a single state, inside or outside quotes. Inside them commas and
    // line ends are plain content; outside they end a field or a record.
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (quoted) {
            // The doubled quote must be tried before the closing one. For the field """" the first
            // quote opens, the middle two add one quote, and the last closes, leaving a single
            // quote character.
            if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
                field += '"';
                ++at;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            EXPECT_TRUE(field.empty()) << "a quote inside an unquoted field";
            quoted = true;
        } else if (c == ',') {
            record.push_back(std::move(field));
            // A moved-from string has an unspecified value, so it is cleared before the next field
            // is collected.
            field.clear();
        } else if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
            record.push_back(std::move(field));
            field.clear();
            records.push_back(std::move(record));
            record.clear();
            // Skips the LF of the pair just handled, which would otherwise be reported as a bare
            // one. A CR without LF falls through to the last branch and is kept in the field.
            ++at;
        } else {
            EXPECT_NE(c, '\n') << "a bare LF";
            field += c;
        }
    }
    // A record is stored only at its CR LF, so anything left over here means that the text broke
    // off early.
    EXPECT_TRUE(field.empty() && record.empty() && !quoted) << "the last record is not ended";
    return records;
}

// A list with the texts that trouble each format: separators, quotes, backslashes, control
// bytes, bytes that are not UTF-8, and UTF-8 of every length.
std::string AwkwardList(CliTest& test)
{
    const std::string file = test.Copy("empty_lf.vlr", "awkward.vlr");
    // The bad bytes include a cut-off sequence, an encoded surrogate (\xed\xa0\x80), an overlong
    // form (\xc0\xaf) and a value above U+10FFFF (\xf4\x90\x80\x80). The last entry has neither
    // text nor category.
    const std::vector<std::vector<std::string>> adds = {
        {"comma, and \"quotes\"", "-c", "A,B", "--new-category", "-n", "\"", "-p", "5"},
        {" spaced ", "-n", "back\\slash / \x01\x1f\x7f", "-f", "/tmp/x,y.pdf"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "-c", "\xc3\xbc", "--new-category"},
        {"bad \xff\xfe \xc3 \xe2\x82 \xed\xa0\x80 \xc0\xaf", "-n", "\xf4\x90\x80\x80", "--done"},
        {"", "-c", ""},
    };
    // The tasks go in through the program's own add command, so the list is one that a user could
    // have made.
    for (const auto& add : adds) {
        std::vector<std::string> args{"add", file};
        args.insert(args.end(), add.begin(), add.end());
        EXPECT_EQ(test.Ruru(args).code, 0) << add[0];
    }
    return file;
}

// The expected values come from loading the same file directly, not from a second table. Record 0
// is the header, so task n is compared with record n + 1.
TEST_F(CliTest, CsvReadsBackAsTheRows)
{
    const std::string file = AwkwardList(*this);
    ruru::RuruDocument doc;
    ASSERT_EQ(ruru::LoadDocument(doc, file, "/", false, ruru::MissingFile::Fail), ruru::LoadStatus::Loaded);
    const RunResult run = Ruru({"export", file, "--format", "csv"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto records = ReadCsv(run.out);
    ASSERT_EQ(records.size(), doc.tasks.Count() + 1);
    EXPECT_EQ(records[0], (std::vector<std::string>{"Task", "Category", "Priority", "Notes", "Completed",
                                                    "External File"}));
    for (std::size_t at = 0; at < doc.tasks.Count(); ++at) {
        const ruru::TaskRowTexts row = ruru::TaskRow(doc.tasks[at]);
        EXPECT_EQ(records[at + 1], std::vector<std::string>(row.begin(), row.end())) << "task " << at;
    }
}

std::string Utf8(const QJsonValue& value)
{
    return value.toString().toStdString();
}

// The exact bytes of a text field: its Base64 sibling when there is one, else the string.
std::string Bytes(const QJsonObject& object, const char* key)
{
    // The key "text", for example, is looked up as "textBase64" first. That order matters: the
    // plain string holds U+FFFD in place of the lost bytes whenever the sibling exists.
    const QString base64Key = QString::fromLatin1(key) + QStringLiteral("Base64");
    if (object.contains(base64Key))
        return QByteArray::fromBase64(object.value(base64Key).toString().toLatin1()).toStdString();
    return Utf8(object.value(QString::fromLatin1(key)));
}

TEST_F(CliTest, JsonParsesBackToTheExactBytes)
{
    const std::string file = AwkwardList(*this);
    ruru::RuruDocument doc;
    ASSERT_EQ(ruru::LoadDocument(doc, file, "/", false, ruru::MissingFile::Fail), ruru::LoadStatus::Loaded);
    const RunResult run = Ruru({"export", file, "--format", "json"});
    ASSERT_EQ(run.code, 0) << run.err;
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
    // A syntax error or a string that is not UTF-8 ends the test here, before the fields are
    // compared.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonObject root = json.object();
    EXPECT_EQ(Bytes(root, "name"), doc.projectName);

    const QJsonArray categories = root.value(QStringLiteral("categories")).toArray();
    ASSERT_EQ(static_cast<std::size_t>(categories.size()), doc.categories.Count());
    for (qsizetype at = 0; at < categories.size(); ++at)
        EXPECT_EQ(Bytes(categories[at].toObject(), "name"),
                  doc.categories.items[static_cast<std::size_t>(at)].name);

    const QJsonArray tasks = root.value(QStringLiteral("tasks")).toArray();
    ASSERT_EQ(static_cast<std::size_t>(tasks.size()), doc.tasks.Count());
    // Records whether a text needed Base64 at all. Without the final check, a list of purely valid
    // UTF-8 would pass and leave that path untried.
    bool sawBase64 = false;
    for (qsizetype at = 0; at < tasks.size(); ++at) {
        const QJsonObject object = tasks[at].toObject();
        const ruru::Task& task = doc.tasks[static_cast<std::size_t>(at)];
        EXPECT_EQ(Bytes(object, "text"), task.text) << at;
        EXPECT_EQ(Bytes(object, "category"), task.category) << at;
        EXPECT_EQ(Bytes(object, "priority"), task.priority) << at;
        EXPECT_EQ(Bytes(object, "notes"), task.notes) << at;
        EXPECT_EQ(Bytes(object, "externalFile"), task.externalFile) << at;
        // Compared as a number, because a list can hold values other than 0 and 1, which a
        // yes-or-no comparison would blur.
        EXPECT_EQ(object.value(QStringLiteral("completed")).toInt(), task.completed) << at;
        EXPECT_EQ(object.value(QStringLiteral("index")).toInt(), task.index) << at;
        sawBase64 = sawBase64 || object.contains(QStringLiteral("textBase64"));
        // Valid UTF-8 is written as itself, with no Base64 beside it.
        EXPECT_EQ(object.contains(QStringLiteral("textBase64")),
                  Utf8(object.value(QStringLiteral("text"))) != task.text)
            << at;
    }
    EXPECT_TRUE(sawBase64);
}

// A missing file gives exit code 1 with a single line on standard error, and the export must not
// create the file it failed to find.
TEST_F(CliTest, ExportOfAnUnreadableFileFails)
{
    const RunResult run = Ruru({"export", "missing.vlr", "--format", "csv"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(ruru::test::OneLine(run.err)) << run.err;
    EXPECT_FALSE(fs::exists(dir / "missing.vlr"));
}

} // namespace
