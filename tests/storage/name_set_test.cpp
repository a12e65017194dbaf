// A folder's names, each met once: a hash is only a hint, so names that share a start must
// still be told apart, and a set emptied for the next folder must forget everything.
#include "storage/name_set.h"

#include <gtest/gtest.h>
#include <string>

namespace ruru {
namespace {

TEST(NameSet, EachNameIsNewOnceOnly)
{
    NameSet set;
    struct Step {
        const char* name;
        bool isNew;
    };
    const Step steps[] = {{"ab", true},   {"abc", true},     {"a", true},  {"ab", false},
                          {"abc", false}, {"a", false},      {"b", true},  {"AB", true},
                          {"ab ", true},  {".hidden", true}, {"b", false}, {"abcd", true}};
    for (const Step& step : steps)
        EXPECT_EQ(set.Insert(step.name), step.isNew) << step.name;
}

// Enough names to grow the table many times over, then the same again after emptying it, as
// a walk does after a huge folder; every name must be new again, and a repeat still refused.
TEST(NameSet, GrowingAndEmptyingKeepTheRule)
{
    NameSet set;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 20000; ++i)
            ASSERT_TRUE(set.Insert("photo_" + std::to_string(i) + ".jpg")) << i << " in round " << round;
        for (int i = 0; i < 20000; i += 97)
            ASSERT_FALSE(set.Insert("photo_" + std::to_string(i) + ".jpg")) << i << " in round " << round;
        set.Clear();
    }
    EXPECT_TRUE(set.Insert("photo_1.jpg"));
}

} // namespace
} // namespace ruru
