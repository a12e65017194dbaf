// Finding a typed text in a task's text or note, letter case ignored by full case folding:
// ASCII texts are compared in place, others are folded, and a typed text of either kind must
// find the same tasks as folding both sides whole would.
#include "model/text_find.h"

#include <gtest/gtest.h>

namespace ruru {
namespace {

TEST(TextFind, MatchesAsFoldingBothSidesWould)
{
    struct Case {
        const char* text;
        const char* notes;
        const char* typed;
        bool matches;
    };
    const Case cases[] = {
        {"Paint the DOOR", "", "door", true},       // ASCII both sides
        {"Paint the door", "", "DOOR", true},       // typed capitals
        {"Paint the door", "", "doors", false},     // longer than the text's end
        {"door", "", "door", true},                 // the whole text
        {"Paint", "", "paint the", false},          // longer than the text
        {"Call", "about the LEAK", "leak", true},   // in the note
        {"a-b c", "", "B C", true},                 // not only letters
        {"[x]", "", "[X]", true},                   // '[' lies just after 'Z'
        {"@home", "", "`home", false},              // '@' and '`' are no letter pair
        {"Straße fegen", "", "STRASSE", true},      // ß folds to ss
        {"STRASSE", "", "straße", true},            // and back
        {"Bo\xC3\xAEte", "", "BO\xC3\x8ETE", true}, // Boîte: î and Î
        {"Eclair", "",
         "\xC3\xA9"
         "clair",
         false}, // é is not e
        {"\xC3\xA9"
         "clair au caf\xC3\xA9",
         "", "CAF", true}, // an ASCII match among others
        {"\xE2\x84\xAA"
         "ettle",
         "", "kettle", true}, // the Kelvin sign folds to k
        {"Mi\xC5\xBF"
         "s",
         "", "MISS", true},                         // ſ folds to s
        {"\xC4\xB0stanbul", "", "istanbul", false}, // İ folds to i and a dot above
        {"\xC4\xB0stanbul", "", "stanbul", true},
        {"abc\xFF"
         "def",
         "", "DEF", true}, // bytes that are not UTF-8 stay
        {"abc\xFF"
         "def",
         "",
         "c\xFF"
         "d",
         true},
        {"\xCE\xA3\xCE\xB9\xCF\x83", "", "\xCF\x83\xCE\xB9\xCF\x82", true}, // Σισ, σις: Σ and ς fold to σ
        {"", "", "a", false},
        {"anything", "", "", true}, // nothing typed finds every task
    };
    for (const Case& c : cases) {
        Task task;
        task.text = c.text;
        task.notes = c.notes;
        EXPECT_EQ(TaskMatches(task, MakeFindText(c.typed)), c.matches) << c.text << " / " << c.typed;
    }
}

} // namespace
} // namespace ruru
