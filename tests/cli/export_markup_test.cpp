// `ruru export --format markdown|html`: whole outputs against hand-written Markdown, hostile
// texts that must read literally, and the HTML read back by an XML parser (python3's
// ElementTree), which refuses anything not well-formed.
#include "cli/export_formats.h"
#include "storage/todo_file.h"
#include "tests/cli/cli_fixture.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using ruru::test::CliTest;
using ruru::test::FixturePath;
using ruru::test::RunResult;

// A list named `name` with these categories and tasks, written in the test's folder.
std::string WriteList(CliTest& test, const std::vector<std::string>& categories,
                      const std::vector<ruru::Task>& tasks, const std::string& name = "Hostile")
{
    // The list is built in memory and saved to doc.path, so the path must be set before
    // WriteDocument. The file name is fixed: a second call in the same test goes to the same path.
    ruru::RuruDocument doc;
    doc.projectName = name;
    for (const std::string& category : categories)
        doc.categories.items.push_back({category});
    for (const ruru::Task& task : tasks)
        doc.tasks.Append(task);
    doc.path = (test.dir / "list.vlr").string();
    EXPECT_TRUE(ruru::WriteDocument(doc, "/").ok);
    return doc.path;
}

// Runs the export and returns its standard output. The checks on exit code and standard error
// don't stop the test, so after a failed run the caller still compares whatever was printed.
std::string Export(CliTest& test, const std::vector<std::string>& args)
{
    std::vector<std::string> all{"export"};
    all.insert(all.end(), args.begin(), args.end());
    const RunResult run = test.Ruru(all);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return run.out;
}

// Compares whole outputs, so order, blank lines and escapes all count. In the fixture the bytes
// that are not UTF-8 come out as U+FFFD, and a priority of "-" is escaped like any other text.
TEST_F(CliTest, MarkdownReadsAsWrittenByHand)
{
    const std::string garden = FixturePath("garden.vlr");
    // Used twice below, in the full export and alone with "-c Work", so the filter must leave a
    // section's text unchanged. A backslash at a line's end is Markdown's hard break, and the two
    // leading spaces keep the next line inside the item. The dot is escaped in the link's text but
    // not in its target.
    const std::string work = "\n## Work\n\n"
                             "- [x] zeta report (priority 5)\\\n"
                             "  due friday\\\n"
                             "  [/tmp/report\\.pdf](file:///tmp/report.pdf)\n";
    EXPECT_EQ(Export(*this, {garden, "--format", "markdown"}),
              "# Garden\n"
              "\n## Home\n\n"
              "- [ ] Paint door (priority 2)\n"
              "- [x] Alpha (priority 1)\n" +
                  work +
                  "\n## Caf\xef\xbf\xbd\n\n"
                  "- [ ] menu \xef\xbf\xbd (priority \\-)\\\n"
                  "  non\\-UTF\\-8 \xef\xbf\xbd\n");
    EXPECT_EQ(Export(*this, {garden, "--format", "markdown", "-c", "Work"}), "# Garden\n" + work);
    EXPECT_EQ(Export(*this, {FixturePath("empty_lf.vlr"), "--format", "markdown"}), "# Empty\n");

    // Tasks of categories the list lacks follow its own, one heading each in order of first
    // appearance; a category without tasks keeps its heading.
    const std::string file = WriteList(*this, {"Home", "Empty", ""},
                                       {
                                           {.text = "a", .category = "-", .priority = "1"},
                                           {.text = "b", .category = "Home", .priority = "1"},
                                           {.text = "c", .category = "Gone", .priority = "1"},
                                           {.text = "d", .category = "-", .priority = ""},
                                           {.text = "e", .category = "", .priority = "3"},
                                       });
    // "Home", "Empty" and the nameless category come first, as listed. Then "-" appears with both
    // a and d, although c stands between them in the list, and "Gone" comes last. Task d has an
    // empty priority, so its line has no parentheses at all.
    EXPECT_EQ(Export(*this, {file, "--format", "markdown"}), "# Hostile\n"
                                                             "\n## Home\n\n- [ ] b (priority 1)\n"
                                                             "\n## Empty\n"
                                                             "\n## (no category)\n\n- [ ] e (priority 3)\n"
                                                             "\n## \\-\n\n- [ ] a (priority 1)\n- [ ] d\n"
                                                             "\n## Gone\n\n- [ ] c (priority 1)\n");
    EXPECT_EQ(Export(*this, {file, "--format", "markdown", "-c", "Empty"}), "# Hostile\n\n## Empty\n");
}

// Each text as a task's text, its note and its (unlisted) category, so it is tried in an item,
// on a continuation line and in a heading.
TEST_F(CliTest, MarkdownTextsReadLiterally)
{
    struct Case {
        std::string text;
        std::string escaped;
    };
    // Characters that can start Markdown markup get a backslash, while slash, comma, quotes,
    // semicolon, percent sign and question mark stay bare. Each byte that can't be decoded gives
    // its own U+FFFD, so \xff\xfe becomes two of them. Valid UTF-8 passes unchanged.
    const Case cases[] = {
        {"\\ ` * _ { } [ ] ( ) # + - . ! | < > ~ & = : $",
         "\\\\ \\` \\* \\_ \\{ \\} \\[ \\] \\( \\) \\# \\+ \\- \\. \\! \\| \\< \\> \\~ \\& \\= \\: \\$"},
        {"# not a heading", "\\# not a heading"},
        {"1. not a list", "1\\. not a list"},
        {"2) nor this", "2\\) nor this"},
        {"> not a quote", "\\> not a quote"},
        {"<b>not bold</b> <!-- shown -->", "\\<b\\>not bold\\</b\\> \\<\\!\\-\\- shown \\-\\-\\>"},
        {"&amp; &#35;", "\\&amp; \\&\\#35;"},
        {"[x] [link](http://example.org/a_b)", "\\[x\\] \\[link\\]\\(http\\://example\\.org/a\\_b\\)"},
        {"**strong** ~~struck~~ `code` :smile: $x$",
         "\\*\\*strong\\*\\* \\~\\~struck\\~\\~ \\`code\\` \\:smile\\: \\$x\\$"},
        {"===", "\\=\\=\\="},
        {"caf\xe9 \xff\xfe", "caf\xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd"},
        {"s\xc3\xbc\xc3\x9f \xf0\x9f\x98\x80, 'quoted'; 50%?",
         "s\xc3\xbc\xc3\x9f \xf0\x9f\x98\x80, 'quoted'; 50%?"},
    };
    // The texts all differ and none is a listed category, so each case gets a heading of its own,
    // in the order of the table. That is why the expected page can be built by appending one
    // section per case.
    std::vector<ruru::Task> tasks;
    std::string expected = "# Hostile\n";
    for (const Case& c : cases) {
        tasks.push_back({.text = c.text, .notes = c.text, .category = c.text, .priority = "4"});
        expected += "\n## " + c.escaped + "\n\n- [ ] " + c.escaped + " (priority 4)\\\n  " + c.escaped + "\n";
    }
    EXPECT_EQ(Export(*this, {WriteList(*this, {}, tasks), "--format", "markdown"}), expected);
}

// A file cannot hold a line break in a text, so this list is handed to the formatter directly.
TEST(ExportMarkdown, LineBreaksStayInsideTheirTask)
{
    // The breaks cover a lone CR, a lone LF, CR LF and two LFs in a row, spread over the title, a
    // heading, an item, its note and its file path.
    ruru::RuruDocument doc;
    doc.projectName = "two\nlines";
    doc.tasks.Append({.text = "one\rtwo",
                      .notes = "a\r\nb\n\nc",
                      .category = "x\r\ny",
                      .priority = "1",
                      .externalFile = "/f\ng"});
    std::string out;
    // The callback appends, so output handed over in several pieces still adds up to the whole
    // page.
    ASSERT_TRUE(ruru::ExportDocument(doc, ruru::ExportFormat::Markdown, "All", [&](std::string_view bytes) {
        out.append(bytes);
        return true;
    }));
    // A title or heading must stay on one line, so its break becomes the entity &#10;. In an item
    // a break becomes a hard break plus indentation, and CR LF counts once: "a\r\nb\n\nc" gives
    // the lines a, b, an empty one holding only the backslash, and c. In the link target the LF is
    // percent-encoded as %0A.
    EXPECT_EQ(out, "# two&#10;lines\n"
                   "\n## x&#10;y\n\n"
                   "- [ ] one\\\n"
                   "  two (priority 1)\\\n"
                   "  a\\\n"
                   "  b\\\n"
                   "  \\\n"
                   "  c\\\n"
                   "  [/f\\\n"
                   "  g](file:///f%0Ag)\n");
}

TEST_F(CliTest, MarkdownAndHtmlLinkAttachedFilesPercentEncoded)
{
    const std::string file = WriteList(*this, {},
                                       {
                                           {.text = "abs", .externalFile = "/my files/a (1)#?'\".pdf"},
                                           {.text = "rel", .externalFile = "notes/b c%.txt"},
                                       });
    const std::string markdown = Export(*this, {file, "--format", "markdown"});
    // Shown text and target follow different rules: the text takes backslashes, the target percent
    // codes. A bare space in the target would break the link.
    EXPECT_NE(markdown.find(
                  "  [/my files/a \\(1\\)\\#?'\"\\.pdf](file:///my%20files/a%20%281%29%23%3F%27%22.pdf)\n"),
              std::string::npos)
        << markdown;
    EXPECT_NE(markdown.find("  [notes/b c%\\.txt](notes/b%20c%25.txt)\n"), std::string::npos) << markdown;
    const std::string html = Export(*this, {file, "--format", "html"});
    // The same target as in Markdown, but the visible path is escaped with HTML entities instead,
    // and its spaces and parentheses stay as they are.
    EXPECT_NE(html.find("<td><a href=\"file:///my%20files/a%20%281%29%23%3F%27%22.pdf\">/my files/a "
                        "(1)#?&#39;&quot;.pdf</a></td>"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("<td><a href=\"notes/b%20c%25.txt\">notes/b c%.txt</a></td>"), std::string::npos)
        << html;
}

// The page read by an XML parser: its title, heading, column names, cells and link targets.
QJsonObject ParsedPage(CliTest& test, const std::string& html)
{
    // Saves the page and a small Python script in the test's folder, runs the script on the page
    // and reads back the JSON it prints. ET.parse raises an error on a page that is not
    // well-formed, so python3 then exits with a code other than 0. itertext joins the text of
    // nested elements, so a cell that holds a link yields the link's text.
    const fs::path page = test.dir / "page.html";
    const fs::path script = test.dir / "read_page.py";
    // The stream is a temporary, closed at the end of the statement, so the page is completely on
    // disk before python3 opens it. The script below is written the same way.
    std::ofstream(page, std::ios::binary) << html;
    std::ofstream(script) << "import json, sys, xml.etree.ElementTree as ET\n"
                             "root = ET.parse(sys.argv[1]).getroot()\n"
                             "text = lambda e: ''.join(e.itertext())\n"
                             "json.dump({'title': text(root.find('head/title')),\n"
                             "  'h1': text(root.find('body/h1')),\n"
                             "  'header': [text(th) for th in root.findall('body/table/thead/tr/th')],\n"
                             "  'rows': [[text(td) for td in tr.findall('td')]\n"
                             "           for tr in root.findall('body/table/tbody/tr')],\n"
                             "  'links': [a.get('href') for a in root.iter('a')]}, sys.stdout)\n";
    const fs::path json = test.dir / "page.json";
    const std::string command = "python3 " + ruru::test::Quoted(script.string()) + " " +
                                ruru::test::Quoted(page.string()) + " >" + ruru::test::Quoted(json.string());
    EXPECT_EQ(std::system(command.c_str()), 0) << "not well-formed:\n" << html;
    // xmllint gives a second opinion only where it is installed; without it the test relies on
    // python3 alone.
    if (std::system("command -v xmllint >/dev/null") == 0) {
        EXPECT_EQ(std::system(("xmllint --noout " + ruru::test::Quoted(page.string())).c_str()), 0);
    }
    return QJsonDocument::fromJson(QByteArray::fromStdString(ruru::test::ReadBytes(json))).object();
}

// A missing key gives an undefined value, which Text turns into an empty string and Strings into
// an empty list.
QJsonValue Member(const QJsonObject& object, const char* key)
{
    return object.value(QLatin1String(key));
}

std::string Text(const QJsonValue& value)
{
    return value.toString().toStdString();
}

// An element that is not a string becomes an empty one, so the result keeps the array's length and
// positions.
std::vector<std::string> Strings(const QJsonValue& array)
{
    std::vector<std::string> strings;
    for (const QJsonValue& value : array.toArray())
        strings.push_back(value.toString().toStdString());
    return strings;
}

TEST_F(CliTest, HtmlTextsReadLiterallyAndThePageIsWellFormed)
{
    struct Case {
        std::string text;
        std::string escaped; // as the page holds it
        std::string shown;   // as a reader of the page gets it
    };
    // Markup characters become entities, which the parser turns back, so "escaped" and "shown"
    // differ there. Control characters other than tab, the C1 control U+0085 and the noncharacters
    // U+FFFE and U+FDD0 are replaced by U+FFFD, so both columns agree. XML 1.0 refuses bell,
    // escape and U+FFFE even as entities, so escaping them would not help. The text with "]]>"
    // must not end up as a raw section mark.
    const Case cases[] = {
        {"a & b", "a &amp; b", "a & b"},
        {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;", "<script>alert(1)</script>"},
        {"say \"it's\"", "say &quot;it&#39;s&quot;", "say \"it's\""},
        {"&amp; &#60; ]]> <![CDATA[", "&amp;amp; &amp;#60; ]]&gt; &lt;![CDATA[", "&amp; &#60; ]]> <![CDATA["},
        {"tab\there  two spaces", "tab\there  two spaces", "tab\there  two spaces"},
        {"caf\xe9 \xff \xc3", "caf\xef\xbf\xbd \xef\xbf\xbd \xef\xbf\xbd",
         "caf\xef\xbf\xbd \xef\xbf\xbd \xef\xbf\xbd"},
        {"bell\x07 esc\x1b del\x7f", "bell\xef\xbf\xbd esc\xef\xbf\xbd del\xef\xbf\xbd",
         "bell\xef\xbf\xbd esc\xef\xbf\xbd del\xef\xbf\xbd"},
        {"nel\xc2\x85 nonchar\xef\xbf\xbe\xef\xb7\x90", "nel\xef\xbf\xbd nonchar\xef\xbf\xbd\xef\xbf\xbd",
         "nel\xef\xbf\xbd nonchar\xef\xbf\xbd\xef\xbf\xbd"},
        {"s\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x98\x80 \xc2\xa0",
         "s\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x98\x80 \xc2\xa0",
         "s\xc3\xbc\xc3\x9f \xe2\x82\xac \xf0\x9f\x98\x80 \xc2\xa0"},
    };
    std::vector<ruru::Task> tasks;
    std::vector<std::vector<std::string>> rows;
    for (const Case& c : cases) {
        // One text fills four columns at once, which tries the escaping in each of them.
        tasks.push_back({.text = c.text, .notes = c.text, .category = c.text, .priority = c.text});
        rows.push_back({c.shown, c.shown, c.shown, c.shown, "No", ""});
    }
    // Only the last task is completed, so both "Yes" and "No" occur in the Completed column. The
    // expected row has to change with it.
    tasks.back().completed = 1;
    rows.back()[4] = "Yes";
    const std::string file = WriteList(*this, {}, tasks, "<Mine> & \"yours\"");
    const std::string html = Export(*this, {file, "--format", "html"});
    for (const Case& c : cases) {
        const std::string cell = "<td>" + c.escaped + "</td>";
        // Looks at the raw page, because the parser would hide a difference such as a quote
        // written bare instead of as an entity.
        EXPECT_NE(html.find("<tr>" + cell + cell + cell + cell), std::string::npos) << c.escaped;
    }
    EXPECT_NE(html.find("<title>&lt;Mine&gt; &amp; &quot;yours&quot;</title>"), std::string::npos);

    const QJsonObject page = ParsedPage(*this, html);
    EXPECT_EQ(Text(Member(page, "title")), "<Mine> & \"yours\"");
    EXPECT_EQ(Text(Member(page, "h1")), "<Mine> & \"yours\"");
    EXPECT_EQ(
        Strings(Member(page, "header")),
        (std::vector<std::string>{"Task", "Category", "Priority", "Notes", "Completed", "External File"}));
    const QJsonArray parsedRows = Member(page, "rows").toArray();
    // The counts must match before the loop uses the indexes of one list on the other.
    ASSERT_EQ(static_cast<std::size_t>(parsedRows.size()), rows.size());
    for (std::size_t at = 0; at < rows.size(); ++at)
        EXPECT_EQ(Strings(parsedRows[static_cast<qsizetype>(at)]), rows[at]) << at;
}

TEST_F(CliTest, HtmlShowsTheFilteredRowsAndAnEmptyList)
{
    const QJsonObject work =
        ParsedPage(*this, Export(*this, {FixturePath("garden.vlr"), "--format", "html", "-c", "Work"}));
    EXPECT_EQ(Text(Member(work, "title")), "Garden");
    const QJsonArray rows = Member(work, "rows").toArray();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(Strings(rows[0]),
              (std::vector<std::string>{"zeta report", "Work", "5", "due friday", "Yes", "/tmp/report.pdf"}));
    EXPECT_EQ(Strings(Member(work, "links")), std::vector<std::string>{"file:///tmp/report.pdf"});

    // An empty list still gives a well-formed page with all six column names.
    const QJsonObject empty =
        ParsedPage(*this, Export(*this, {FixturePath("empty_lf.vlr"), "--format", "html"}));
    EXPECT_EQ(Text(Member(empty, "h1")), "Empty");
    EXPECT_EQ(Member(empty, "header").toArray().size(), 6);
    EXPECT_TRUE(Member(empty, "rows").toArray().isEmpty());
}

// "md" is not taken as short for markdown. An unknown format is a usage error with exit code 2,
// nothing on standard output, and a message that lists the accepted names.
TEST_F(CliTest, ExportNamesTheFormatsItKnows)
{
    const RunResult run = Ruru({"export", FixturePath("garden.vlr"), "--format", "md"});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("csv, json, todotxt, markdown, html or ics"), std::string::npos) << run.err;
}

} // namespace
