// The compressed row store against a plain vector of the same cells: every edit at block
// boundaries, in the plain last block and inside packed blocks must read back byte for byte.
#include "platform/list_rows.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace ruru::platform {
namespace {

constexpr std::size_t kBlock = ListRows::kCellsPerBlock;

// Texts of every shape a cell may hold: empty, long enough for a multi-byte length, larger
// than a whole block of ordinary cells, NUL and non-UTF-8 bytes, bytes that do not compress.
std::string CellText(std::size_t index, std::mt19937& random)
{
    // The shape depends on the index alone, apart from the noise, so neighbouring cells differ and
    // each run of nine holds every case. Remainders 6 to 8 give ordinary short texts.
    switch (index % 9) {
    case 0:
        return {};
    case 1:
        return std::string(200 + index % 50, 'a');
    // The explicit length 8 keeps the NUL and the four bytes after it; without it the string would
    // end at "nul".
    case 2:
        return std::string("nul\0byte", 8) + std::to_string(index);
    case 3:
        return "\xE9t\xE9 \xFF" + std::to_string(index);
    case 4: {
        std::string noise(300, '\0');
        for (char& c : noise)
            c = static_cast<char>(random() & 0xFFU);
        return noise;
    }
    case 5:
        // Both remainders must be 5, so the huge text comes at cell 5 and then only every 9000
        // cells; cell 14, for one, is "Yes".
        return index % 1000 == 5 ? std::string(70000, 'x') : "Yes";
    default:
        return "task number " + std::to_string(index);
    }
}

class ListRowsTest : public ::testing::Test {
protected:
    // Numbering goes on from the mirror's size, so cells added after a truncation take the shapes
    // of their new positions.
    void Add(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            mirror.push_back(CellText(mirror.size(), random));
            rows.AddCell(mirror.back());
        }
    }

    // A failed assertion here leaves only this helper and the calling test runs on, hence `when`
    // in every message.
    void ExpectSame(const ListRows& store, const std::vector<std::string>& cells, const char* when)
    {
        ASSERT_EQ(store.CellCount(), cells.size()) << when;
        for (std::size_t i = 0; i < cells.size(); ++i)
            ASSERT_EQ(store.Cell(i), cells[i]) << when << ", cell " << i;
        EXPECT_EQ(store.Cell(cells.size()), "") << when << ", past the end";
    }

    // The fixed seed makes the noise cells the same on every run, so a failure can be repeated.
    std::mt19937 random{7};
    ListRows rows;
    std::vector<std::string> mirror;
};

TEST_F(ListRowsTest, CellsReadBackAcrossBlocksInAnyOrder)
{
    Add(3 * kBlock + 17);
    ExpectSame(rows, mirror, "in order");
    // Jumping between blocks makes the few decompressed blocks trade places.
    for (std::size_t step = 0; step < 4000; ++step) {
        // Successive reads lie 7919 cells apart, wrapped to the store's size, instead of walking
        // through one block.
        const std::size_t at = (step * 7919) % mirror.size();
        ASSERT_EQ(rows.Cell(at), mirror[at]) << "cell " << at;
    }
}

TEST_F(ListRowsTest, ReplacingCellsKeepsTheirNeighbours)
{
    Add(2 * kBlock + 100);
    struct Case {
        std::size_t first;
        std::size_t count;
        const char* where;
    };
    // The second case changes three cells on each side of the boundary. The fifth starts three
    // cells before the end, so three of its six texts land and the rest are dropped; the last
    // changes nothing. Replacing never makes the store longer.
    const Case cases[] = {
        {0, 1, "the first cell"},
        {kBlock - 3, 6, "across the first block boundary"},
        {kBlock + 40, 6, "inside a packed block"},
        {2 * kBlock + 10, 6, "in the plain last block"},
        {2 * kBlock + 97, 6, "running past the end"},
        {mirror.size() + 5, 2, "wholly past the end"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < c.count; ++i)
            texts.push_back(std::string(c.where) + " " + std::to_string(i));
        rows.ReplaceCells(c.first, texts);
        for (std::size_t i = 0; i < c.count && c.first + i < mirror.size(); ++i)
            mirror[c.first + i] = texts[i];
        // The whole store is compared after each case, and edits pile up from case to case, so
        // damage to a distant cell shows as well.
        ExpectSame(rows, mirror, c.where);
    }
}

TEST_F(ListRowsTest, TruncatingAndAddingAgain)
{
    Add(3 * kBlock + 5);
    // The first length is beyond the end and must change nothing. The others cut just after a
    // block boundary, inside a block, exactly on a boundary and down to three cells.
    for (const std::size_t keep :
         {mirror.size() + 10, 3 * kBlock + 1, 2 * kBlock + 300, kBlock, std::size_t{3}}) {
        rows.Truncate(keep);
        // Without this check `resize` would lengthen the mirror with empty strings when `keep` is
        // past the end.
        if (keep < mirror.size())
            mirror.resize(keep);
        ExpectSame(rows, mirror, "after truncating");
        Add(kBlock / 2);
        ExpectSame(rows, mirror, "after adding again");
    }
    rows.Clear();
    mirror.clear();
    ExpectSame(rows, mirror, "after clearing");
}

TEST_F(ListRowsTest, ACopyKeepsItsOwnCells)
{
    Add(kBlock + 10);
    const ListRows copy = rows;
    const std::vector<std::string> before = mirror;
    // Both edits touch only the original: cell 5 is replaced, then cut away with all but the first
    // two. The copy must still match the mirror as it was before.
    rows.ReplaceCells(5, {"changed"});
    rows.Truncate(2);
    ExpectSame(copy, before, "the copy");
}

TEST_F(ListRowsTest, AppendingAnotherStoreKeepsEveryCell)
{
    struct Case {
        std::size_t first;
        std::size_t later;
        const char* where;
    };
    // The cases differ in whether the first store ends on a block boundary, since only then can
    // the appended blocks follow without a gap. Either side may also be empty.
    const Case cases[] = {
        {2 * kBlock, kBlock + 30, "after whole blocks"},
        {kBlock + 7, 2 * kBlock, "after a part block"},
        {0, kBlock + 1, "onto nothing"},
        {kBlock, 0, "nothing"},
    };
    for (const Case& c : cases) {
        rows.Clear();
        mirror.clear();
        Add(c.first);
        (void)rows.Cell(0); // a decompressed block cached before the append must not be reused wrongly
        ListRows later;
        for (std::size_t i = 0; i < c.later; ++i) {
            mirror.push_back("later " + std::to_string(i));
            later.AddCell(mirror.back());
        }
        (void)later.Cell(0);
        rows.Append(std::move(later));
        ExpectSame(rows, mirror, c.where);
        // Adding after the append checks that the joined store still takes new cells at its end,
        // whatever fill its last block was left with.
        Add(kBlock / 3);
        ExpectSame(rows, mirror, c.where);
    }
}

} // namespace
} // namespace ruru::platform
