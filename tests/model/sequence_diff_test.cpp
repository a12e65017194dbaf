// The matching is checked against a plain dynamic-programming LCS on small random sequences
// (few distinct keys, so there are many ties) and on a reordered list, and for validity where
// the lists differ so much that the search settles early.
#include "model/sequence_diff.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <vector>

namespace ruru {
namespace {

std::size_t LcsLength(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b)
{
    std::vector<std::size_t> below(b.size() + 1);
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t i = a.size(); i-- > 0;) {
        for (std::size_t j = b.size(); j-- > 0;)
            row[j] = a[i] == b[j] ? below[j + 1] + 1 : std::max(below[j], row[j + 1]);
        std::swap(row, below);
    }
    return below[0];
}

// Partners pair equal keys and rise; returns how many there are.
std::size_t CheckedPairs(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b,
                         const std::vector<std::uint32_t>& partners)
{
    EXPECT_EQ(partners.size(), a.size());
    std::size_t pairs = 0;
    std::int64_t previous = -1;
    for (std::size_t i = 0; i < partners.size(); ++i) {
        if (partners[i] == kNoPartner)
            continue;
        EXPECT_LT(partners[i], b.size());
        EXPECT_GT(static_cast<std::int64_t>(partners[i]), previous);
        EXPECT_EQ(a[i], b[partners[i]]);
        previous = partners[i];
        ++pairs;
    }
    return pairs;
}

std::vector<std::uint64_t> RandomKeys(std::mt19937& random, std::size_t count, std::uint64_t distinct)
{
    std::vector<std::uint64_t> keys(count);
    for (std::uint64_t& key : keys)
        key = std::uniform_int_distribution<std::uint64_t>(0, distinct - 1)(random);
    return keys;
}

TEST(SequenceDiff, FindsALongestCommonSubsequence)
{
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        const auto distinct = std::uniform_int_distribution<std::uint64_t>(1, 6)(random);
        const std::vector<std::uint64_t> a =
            RandomKeys(random, std::uniform_int_distribution<std::size_t>(0, 40)(random), distinct);
        const std::vector<std::uint64_t> b =
            RandomKeys(random, std::uniform_int_distribution<std::size_t>(0, 40)(random), distinct);
        EXPECT_EQ(CheckedPairs(a, b, MatchSequences(a, b)), LcsLength(a, b)) << "round " << round;
    }
}

TEST(SequenceDiff, SparseChangesInALongListCostOnlyTheirPlaces)
{
    std::mt19937 random(11);
    std::vector<std::uint64_t> a(20000);
    std::iota(a.begin(), a.end(), 0);
    std::vector<std::uint64_t> b = a;
    for (int change = 0; change < 300; ++change) {
        const auto at = std::uniform_int_distribution<std::size_t>(0, b.size() - 1)(random);
        if (change % 3 == 0)
            b.erase(b.begin() + static_cast<std::ptrdiff_t>(at));
        else if (change % 3 == 1)
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), 100000 + change);
        else
            b[at] = 200000 + change;
    }
    // Unique keys: the common subsequence is exactly the keys both hold.
    std::vector<std::uint64_t> common;
    std::vector<std::uint64_t> sortedB = b;
    std::sort(sortedB.begin(), sortedB.end());
    for (const std::uint64_t key : a) {
        if (std::binary_search(sortedB.begin(), sortedB.end(), key))
            common.push_back(key);
    }
    EXPECT_EQ(CheckedPairs(a, b, MatchSequences(a, b)), common.size());
}

TEST(SequenceDiff, ListsThatDifferEverywhereStillPairWell)
{
    // A reordered list of distinct keys is beyond the plain search; pairing the keys that
    // occur once first still finds the longest common order.
    std::mt19937 random(3);
    std::vector<std::uint64_t> a(3000);
    std::iota(a.begin(), a.end(), 0);
    std::vector<std::uint64_t> b = a;
    std::shuffle(b.begin(), b.end(), random);
    EXPECT_EQ(CheckedPairs(a, b, MatchSequences(a, b)), LcsLength(a, b));
    // Few distinct keys, so none occurs once: the search settles for what it reached.
    const std::vector<std::uint64_t> c = RandomKeys(random, 5000, 4);
    const std::vector<std::uint64_t> d = RandomKeys(random, 7000, 4);
    EXPECT_GT(CheckedPairs(c, d, MatchSequences(c, d)), 0U);
}

} // namespace
} // namespace ruru
