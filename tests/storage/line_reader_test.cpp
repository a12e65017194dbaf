// Line splitting, each case also fed in tiny chunks so that every refill boundary is crossed.
#include "storage/line_reader.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace ruru {
namespace {

// Drains a reader into a list until ReadLine returns false. One string serves every call, so the
// result is right only if ReadLine replaces its old content instead of appending.
std::vector<std::string> AllLines(std::string_view input, std::size_t chunkSize)
{
    LineReader reader = MakeMemoryLineReader(input, chunkSize);
    std::vector<std::string> lines;
    std::string line;
    while (ReadLine(reader, line))
        lines.push_back(line);
    return lines;
}

using namespace std::string_literals;

// Every case runs with chunks so small that line ends, swallowed bytes and lines straddle
// the refills, and once whole.
TEST(LineReader, SplitsByTheSharedLineRule)
{
    const struct {
        const char* what;
        // A plain literal converts to std::string only up to its first NUL, so the cases with a
        // NUL inside use the s suffix, which keeps the full length.
        std::string input;
        std::vector<std::string> lines;
    } cases[] = {
        {"LF", "a\nbc\n", {"a", "bc"}},
        {"CR LF", "a\r\nbc\r\n", {"a", "bc"}},
        {"CR swallows any next byte", "a\rXbc\rYd", {"a", "bc", "d"}},
        {"CR-only file loses each next first byte", "ab\rcd\ref\r", {"ab", "d", "f"}},
        {"CR swallows a CR", "\r\r\n", {"", ""}},
        {"NUL ends a line without swallowing", "a\0b\n\0\nc"s, {"a", "b", "", "", "c"}},
        {"empty lines", "\n\n\r\n", {"", "", ""}},
        {"last line without end", "a\nlast", {"a", "last"}},
        {"CR as the last byte", "a\r", {"a"}},
        {"empty input", "", {}},
        {"high bytes kept", "\xff\xfe\x80 \xc3\n", {"\xff\xfe\x80 \xc3"}},
        {"ends on either side of 16-byte blocks",
         std::string(15, 'a') + "\n" + std::string(16, 'b') + "\r\n" + std::string(40, 'c') + "\0d"s +
             std::string(17, 'e'),
         {std::string(15, 'a'), std::string(16, 'b'), std::string(40, 'c'), "d" + std::string(17, 'e')}},
    };
    for (const auto& c : cases) {
        // With chunk 1 a CR and the byte it swallows arrive in separate refills, so the reader has
        // to remember the pending swallow.
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3}, kDefaultChunkSize})
            EXPECT_EQ(AllLines(c.input, chunk), c.lines) << c.what << ", chunk " << chunk;
    }
}

// The rule written out byte by byte, to hold the block-wise reader against.
std::vector<std::string> SplitByteByByte(std::string_view input)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t at = 0; at < input.size(); ++at) {
        const char byte = input[at];
        if (byte != '\n' && byte != '\r' && byte != '\0') {
            line += byte;
            continue;
        }
        // Pushed even when empty: "\n\n" gives two empty lines.
        lines.push_back(line);
        line.clear();
        // Together with the loop's own step this skips one byte: in "a\rXbc" the CR at 1 moves on
        // to the 'b' at 3. After a CR in last place the index ends one past size(), so the loop
        // must test with <, not !=.
        if (byte == '\r')
            ++at;
    }
    // Only leftover bytes make a last line, so "a\r" gives one line and no empty one after it.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Dense line ends put CRs, their swallowed bytes and empty lines on every 64-byte window edge
// and every refill edge.
TEST(LineReader, AgreesWithTheByteRuleOnRandomInput)
{
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(64);
    const char alphabet[] = {'a', 'b', '\n', '\r', '\0'};
    for (int round = 0; round < 300; ++round) {
        std::string input(random() % 700, 'x');
        // From 2 to 31: line ends make up about half of the bytes at one extreme and about one in
        // 31 at the other.
        const unsigned density = 2 + random() % 30;
        for (char& byte : input)
            byte = random() % density == 0 ? alphabet[2 + random() % 3] : alphabet[random() % 2];
        const std::vector<std::string> expected = SplitByteByByte(input);
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{63}, std::size_t{64},
                                        std::size_t{65}, kDefaultChunkSize})
            ASSERT_EQ(AllLines(input, chunk), expected) << "round " << round << ", chunk " << chunk;
    }
}

TEST(HoldsLineEnd, FindsAnyLineEndInBlocksAndTail)
{
    // Needs at < length, so length must be at least 1.
    const auto with = [](std::size_t length, std::size_t at, char byte) {
        std::string text(length, 'x');
        text[at] = byte;
        return text;
    };
    EXPECT_FALSE(HoldsLineEnd(""));
    EXPECT_FALSE(HoldsLineEnd(std::string(40, 'x')));
    // Near misses: 0x0b and 0x0c lie between LF and CR, tab and 0x0e just outside them, so a range
    // test would fail here.
    EXPECT_FALSE(HoldsLineEnd("\t\x0b\x0c\x0e\xff"));
    for (const std::size_t length :
         {std::size_t{1}, std::size_t{15}, std::size_t{16}, std::size_t{17}, std::size_t{40}}) {
        for (const char byte : {'\n', '\r', '\0'}) {
            // Length 40 tries 0, 20 and 39; length 17 tries 16, the single byte past a full 16.
            // For length 1 all three are 0.
            for (const std::size_t at : {std::size_t{0}, length / 2, length - 1})
                EXPECT_TRUE(HoldsLineEnd(with(length, at, byte))) << length << " " << at << " " << int{byte};
        }
    }
}

TEST(LineReader, AfterTheEndEveryLineIsEmpty)
{
    LineReader reader = MakeMemoryLineReader("x\n");
    std::string line;
    ASSERT_TRUE(ReadLine(reader, line));
    // Shows that a false return also clears the string.
    line = "stale";
    EXPECT_FALSE(ReadLine(reader, line));
    EXPECT_EQ(line, "");
    EXPECT_FALSE(ReadLine(reader, line));
    EXPECT_FALSE(reader.failed);
}

TEST(LineReader, LinesLongerThanTheBufferAreKeptWhole)
{
    const std::string longLine(300000, 'q');
    // The final line has no line end, so it must survive until the input runs out; its "x" tells
    // it from the one before.
    const std::string input = "a\r\n" + longLine + "\r\n" + longLine + "x";
    EXPECT_EQ(AllLines(input, 4096), (std::vector<std::string>{"a", longLine, longLine + "x"}));
}

TEST(LineReader, AReadErrorEndsTheInputAndIsReported)
{
    LineReader reader;
    int calls = 0;
    // The first call delivers one whole line and the start of another, and each later call reports
    // an error with -1.
    reader.read = [&calls](char* into, std::size_t) -> std::ptrdiff_t {
        if (calls++ > 0)
            return -1;
        into[0] = 'a';
        into[1] = '\n';
        into[2] = 'b';
        return 3;
    };
    std::string line;
    ASSERT_TRUE(ReadLine(reader, line));
    EXPECT_EQ(line, "a");
    // The result is ignored on purpose: what becomes of the unfinished "b" is left open, and only
    // the failed flag is checked.
    ReadLine(reader, line);
    EXPECT_TRUE(reader.failed);
}

} // namespace
} // namespace ruru
