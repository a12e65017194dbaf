// The merges by cases written as short lists, one letter per task, and by random unrelated
// edits on both sides (made through the program's own edit functions), whose result must hold
// every edit of both.
#include "model/document_edits.h"
#include "model/document_merge.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ruru {
namespace {

// Tasks as words: "b" is the task with text b; ":C" after it gives it category C, a trailing
// "!" marks it completed. Categories as names separated by blanks.
RuruDocument Doc(const std::string& categories, const std::string& tasks)
{
    RuruDocument doc;
    doc.header = kFileHeader;
    doc.projectName = "List";
    std::istringstream names(categories);
    for (std::string name; names >> name;)
        doc.categories.items.push_back(Category{name});
    std::istringstream words(tasks);
    for (std::string word; words >> word;) {
        Task task{.priority = "1"};
        if (word.ends_with('!')) {
            task.completed = 1;
            word.pop_back();
        }
        if (const auto colon = word.find(':'); colon != std::string::npos) {
            task.category = word.substr(colon + 1);
            word.resize(colon);
        }
        task.text = word;
        task.index = static_cast<std::int32_t>(doc.tasks.Count() + 1);
        doc.tasks.Append(std::move(task));
    }
    doc.taskCounter = static_cast<std::int32_t>(doc.tasks.Count());
    return doc;
}

std::string Words(const RuruDocument& doc)
{
    std::string words;
    for (const Task& task : doc.tasks.Items()) {
        words += (words.empty() ? "" : " ") + task.text;
        if (!task.category.empty())
            words += ":" + task.category;
        if (task.completed == 1)
            words += "!";
    }
    return words;
}

std::string Names(const RuruDocument& doc)
{
    std::string names;
    for (const Category& category : doc.categories.items)
        names += (names.empty() ? "" : " ") + category.name;
    return names;
}

// One merge of short task lists and what it must give.
struct TaskCase {
    const char* what;
    const char* base; // none for the merge of a conflict copy
    const char* mine;
    const char* theirs;
    const char* merged;
    std::size_t conflicts;
};

void ExpectOutcome(const MergeOutcome& outcome, const TaskCase& c)
{
    EXPECT_EQ(Words(outcome.doc), c.merged) << c.what;
    EXPECT_EQ(outcome.conflicts, c.conflicts) << c.what;
}

TEST(DocumentMerge, TasksMergeByTheRules)
{
    const TaskCase cases[] = {
        {"nothing changed", "a b c", "a b c", "a b c", "a b c", 0},
        {"one side changed", "a b c", "a b c", "a B! d c", "a B! d c", 0},
        {"neighbours changed apart", "a b c", "a B c", "a b C", "a B C", 0},
        {"fields changed apart on neighbours", "a b c", "a! b c", "a b:X c", "a! b:X c", 0},
        {"changed alike on both", "a b c", "a X c", "a X c", "a X c", 0},
        {"changed differently on both", "a b c", "a X c", "a Y c", "a X Y c", 1},
        {"completed on one, category on the other", "a b", "a b!", "a b:Z", "a b! b:Z", 1},
        {"changed mine, deleted theirs", "a b c", "a X c", "a c", "a X c", 1},
        {"deleted mine, changed theirs", "a b c", "a c", "a Y c", "a Y c", 1},
        {"deleted on both", "a b c", "a c", "a c", "a c", 0},
        {"neighbours deleted apart", "a b c", "a c", "a b", "a", 0},
        {"added at one place", "a b", "a x b", "a y b", "a x y b", 0},
        {"the same added at one place", "a b", "a x b", "a x b", "a x b", 0},
        {"added at both ends", "a b", "x a b", "a b y", "x a b y", 0},
        {"added beside a change", "a b c", "a X c", "a b y c", "a X y c", 0},
        {"added where the other deleted", "a b c", "a b x c", "a c", "a x c", 0},
        {"moved mine, changed theirs", "a b c", "c a b", "A b c", "c A b", 0},
        {"moved mine, changed the moved one theirs", "a b c", "c a b", "a b C", "c a b C", 1},
        {"all deleted mine, one changed theirs", "a b c", "", "a B c", "B", 1},
        {"empty base", "", "a", "b", "a b", 0},
        {"two conflicts in a row", "a b c", "A B c", "a2 b2 c", "A a2 B b2 c", 2},
        // Where both sides added tasks in one gap of the base, the two runs are aligned first.
        {"one side added one more to an empty base", "", "a b c d", "a b c d e", "a b c d e", 0},
        {"one side added one more between two", "a z", "a x z", "a x y z", "a x y z", 0},
        {"the same added on both", "a z", "a x y z", "a x y z", "a x y z", 0},
        {"partly the same", "a z", "a p x q z", "a x r z", "a p x q r z", 0},
        {"different added at one place", "a z", "a p q z", "a r s z", "a p q r s z", 0},
        {"partly the same after a conflict", "a b z", "a B x y z", "a b2 x w z", "a B b2 x y w z", 1},
        {"the same around a change on one side", "a b z", "x a B y z", "x a b y w z", "x a B y w z", 0},
    };
    for (const TaskCase& c : cases) {
        const RuruDocument mine = Doc("", c.mine);
        const RuruDocument theirs = Doc("", c.theirs);
        ExpectOutcome(MergeDocuments(Doc("", c.base), mine, theirs), c);
        // Taking the tasks out of the sides instead of copying them changes nothing.
        ExpectOutcome(MergeDocuments(Doc("", c.base), RuruDocument(mine), RuruDocument(theirs)), c);
    }
}

// Categories added at one place on both sides are aligned as tasks are, keeping both sides' order.
TEST(DocumentMerge, CategoriesAddedAtOnePlaceOnBothSidesComeOnce)
{
    const MergeOutcome categories = MergeDocuments(Doc("A Z", ""), Doc("A X P Z", ""), Doc("A Q X Z", ""));
    EXPECT_EQ(Names(categories.doc), "A Q X P Z");
    EXPECT_EQ(categories.conflicts, 0U);
}

TEST(DocumentMerge, CategoriesMergeByTheRules)
{
    struct Case {
        const char* what;
        const char* base;
        const char* mine;
        const char* theirs;
        const char* theirsTasks; // mine's and the base's have none
        const char* merged;
    };
    const Case cases[] = {
        {"added on both", "A B", "A B X", "A B Y", "", "A B X Y"},
        {"the same added on both", "A B", "A B X", "A B X", "", "A B X"},
        {"deleted on one", "A B", "B", "A B", "", "B"},
        {"deleted on one, used on the other", "A B", "B", "A B", "t:A", "A B"},
        {"deleted on both, used on one", "A B", "B", "B", "t:A", "B"},
        {"renamed on one, added on the other", "A B", "B C", "A B D", "", "B C D"},
        {"added on one, elsewhere on the other", "A B", "A B X", "X A B", "", "A B X"},
    };
    for (const Case& c : cases) {
        const MergeOutcome merged =
            MergeDocuments(Doc(c.base, ""), Doc(c.mine, ""), Doc(c.theirs, c.theirsTasks));
        EXPECT_EQ(Names(merged.doc), c.merged) << c.what;
        EXPECT_EQ(merged.conflicts, 0U) << c.what;
    }
}

TEST(DocumentMerge, NameCounterAndPlaceFollowTheRules)
{
    const RuruDocument base = Doc("", "a");
    RuruDocument mine = Doc("", "a b c");
    RuruDocument theirs = Doc("", "a d");
    mine.path = "/lists/home.vlr";
    mine.folder = "/lists/";
    mine.filterText = "Work";
    mine.modified = true;
    theirs.path = "/elsewhere.vlr";
    theirs.taskCounter = 7;

    MergeOutcome merged = MergeDocuments(base, mine, theirs);
    EXPECT_EQ(merged.doc.projectName, "List");
    EXPECT_EQ(merged.doc.taskCounter, 7);
    EXPECT_EQ(merged.doc.path, "/lists/home.vlr");
    EXPECT_EQ(merged.doc.folder, "/lists/");
    EXPECT_EQ(merged.doc.filterText, "Work");
    EXPECT_TRUE(merged.doc.modified);
    EXPECT_EQ(merged.doc.tasks.Cursor(), 3);

    theirs.projectName = "Theirs";
    EXPECT_EQ(MergeDocuments(base, mine, theirs).doc.projectName, "Theirs");
    mine.projectName = "Mine";
    EXPECT_EQ(MergeDocuments(base, mine, theirs).doc.projectName, "Mine");
    theirs.projectName = "List";
    EXPECT_EQ(MergeDocuments(base, mine, theirs).doc.projectName, "Mine");
    mine.taskCounter = 9;
    EXPECT_EQ(MergeDocuments(base, mine, theirs).doc.taskCounter, 9);
}

TEST(DocumentMerge, AConflictCopyAddsWhatMineLacks)
{
    const TaskCase cases[] = {
        {"the same", nullptr, "a b c", "a b c", "a b c", 0},
        {"added in the copy", nullptr, "a b c", "x a b y c z", "x a b y c z", 0},
        {"missing in the copy", nullptr, "a b c", "a c", "a b c", 0},
        {"different at one place", nullptr, "a B c", "a b2 c", "a B b2 c", 1},
        {"reordered copy", nullptr, "a b c", "c a b", "a b c", 0},
        {"reordered copy with a new task", nullptr, "a b c", "c x a b", "x a b c", 0},
        {"empty mine", nullptr, "", "a b", "a b", 0},
        {"one more at the end", nullptr, "a b c d", "a b c d e", "a b c d e", 0},
        {"one more between two added", nullptr, "a x z", "a x y z", "a x y z", 0},
    };
    for (const TaskCase& c : cases)
        ExpectOutcome(MergeConflictCopy(Doc("", c.mine), Doc("", c.theirs)), c);
    const MergeOutcome categories = MergeConflictCopy(Doc("A B", ""), Doc("A C B D", ""));
    EXPECT_EQ(Names(categories.doc), "A C B D");
    EXPECT_EQ(categories.conflicts, 0U);
}

// ---- Random unrelated edits ----

// A fresh text for every task the edits make, so no two tasks of a run are alike.
struct TextSource {
    int next = 0;
    std::string Fresh(const char* side) { return std::string(side) + std::to_string(next++); }
};

// Applies `count` random edits to tasks of `doc` that `owned` allows (positions in the base),
// through the program's edit functions. `side` names the texts it makes.
void EditRandomly(RuruDocument& doc, const std::vector<bool>& owned, int count, const char* side,
                  std::mt19937& random, TextSource& texts)
{
    // Where each base task is in doc now; -1 once deleted.
    std::vector<std::ptrdiff_t> at(owned.size());
    for (std::size_t i = 0; i < at.size(); ++i)
        at[i] = static_cast<std::ptrdiff_t>(i);
    std::vector<std::size_t> toTouch;
    for (std::size_t i = 0; i < owned.size(); ++i) {
        if (owned[i])
            toTouch.push_back(i);
    }
    std::shuffle(toTouch.begin(), toTouch.end(), random);
    std::size_t touched = 0;
    for (int edit = 0; edit < count; ++edit) {
        const int kind = std::uniform_int_distribution<int>(0, 4)(random);
        if (kind == 4 || touched == toTouch.size()) {
            // A new task after a random one (or at the front), as Add Task puts it.
            const auto after = std::uniform_int_distribution<std::ptrdiff_t>(
                -1, static_cast<std::ptrdiff_t>(doc.tasks.Count()) - 1)(random);
            doc.tasks.Reset();
            for (std::ptrdiff_t step = 0; step <= after; ++step)
                doc.tasks.Next();
            AddNumberedTask(doc, Task{.text = texts.Fresh(side), .priority = "3"});
            for (std::ptrdiff_t& position : at) {
                if (position > after)
                    ++position;
            }
            continue;
        }
        const std::size_t base = toTouch[touched++];
        const auto position = static_cast<std::size_t>(at[base]);
        Task fields = doc.tasks[position];
        switch (kind) {
        case 0:
            fields.text = texts.Fresh(side);
            EditTask(doc, position, fields);
            break;
        case 1:
            ToggleTaskCompleted(doc, position);
            break;
        case 2:
            fields.category = side;
            fields.priority = "5";
            EditTask(doc, position, fields);
            break;
        default:
            DeleteTasks(doc, {position});
            at[base] = -1;
            for (std::ptrdiff_t& later : at) {
                if (later > static_cast<std::ptrdiff_t>(position))
                    --later;
            }
        }
    }
}

std::vector<std::string> Signatures(const RuruDocument& doc)
{
    std::vector<std::string> signatures;
    for (const Task& task : doc.tasks.Items())
        signatures.push_back(task.text + "|" + task.category + "|" + task.priority + "|" +
                             std::to_string(task.completed));
    return signatures;
}

// All a document holds that a file keeps of it, as one text.
std::string Contents(const RuruDocument& doc)
{
    std::string contents = doc.header + "\n" + doc.projectName + "\n" + Names(doc) + "\n" +
                           std::to_string(doc.taskCounter) + "\n";
    for (const Task& task : doc.tasks.Items())
        contents += task.text + "|" + task.category + "|" + task.notes + "|" + task.priority + "|" +
                    std::to_string(task.completed) + "|" + task.externalFile + "|" +
                    std::to_string(task.index) + "\n";
    return contents;
}

// Whether the elements of `merged` that `side` holds stand in side's order.
bool KeepsOrderOf(const std::vector<std::string>& merged, const std::vector<std::string>& side)
{
    std::unordered_map<std::string_view, std::size_t> places;
    for (std::size_t at = 0; at < side.size(); ++at)
        places.emplace(side[at], at);
    std::size_t last = 0;
    bool first = true;
    for (const std::string& element : merged) {
        const auto found = places.find(element);
        if (found == places.end())
            continue;
        if (!first && found->second <= last)
            return false;
        last = found->second;
        first = false;
    }
    return true;
}

TEST(DocumentMerge, UnrelatedRandomEditsAreAllKept)
{
    struct Runs {
        std::uint32_t firstSeed;
        std::uint32_t lastSeed;
        std::size_t minTasks, maxTasks;
        int minEdits, maxEdits; // per side
    };
    // Many small lists, then two where the edits are too many for the plain search, then one
    // long enough for the sides to be compared on two threads.
    for (const Runs runs : {Runs{1, 40, 0, 120, 0, 30}, Runs{41, 42, 12000, 12000, 4000, 4000},
                            Runs{43, 43, 30000, 30000, 2000, 2000}}) {
        for (std::uint32_t seed = runs.firstSeed; seed <= runs.lastSeed; ++seed) {
            std::mt19937 random(seed);
            TextSource texts;
            const auto count =
                std::uniform_int_distribution<std::size_t>(runs.minTasks, runs.maxTasks)(random);
            const auto edits = [&] {
                return std::uniform_int_distribution<int>(runs.minEdits, runs.maxEdits)(random);
            };
            RuruDocument base = Doc("Home Work", "");
            for (std::size_t i = 0; i < count; ++i)
                base.tasks.Append(
                    Task{.text = texts.Fresh("t"), .priority = "1", .index = static_cast<int>(i + 1)});
            base.taskCounter = static_cast<std::int32_t>(count);
            // Each base task is left alone, or belongs to one side's edits.
            std::vector<bool> mineOwns(count);
            std::vector<bool> theirsOwns(count);
            for (std::size_t i = 0; i < count; ++i) {
                const int owner = std::uniform_int_distribution<int>(0, 2)(random);
                mineOwns[i] = owner == 1;
                theirsOwns[i] = owner == 2;
            }
            RuruDocument mine = base;
            RuruDocument theirs = base;
            EditRandomly(mine, mineOwns, edits(), "m", random, texts);
            EditRandomly(theirs, theirsOwns, edits(), "o", random, texts);
            AppendNewCategory(mine, "Mine", CategoryAddMarks::IfAdded);
            AppendNewCategory(theirs, "Theirs", CategoryAddMarks::IfAdded);
            theirs.projectName = "Renamed";

            const MergeOutcome merged = MergeDocuments(base, mine, theirs);
            EXPECT_EQ(merged.conflicts, 0U) << "seed " << seed;
            // Same inputs, same result, byte for byte: again, and with the sides' tasks moved.
            EXPECT_EQ(Contents(MergeDocuments(base, mine, theirs).doc), Contents(merged.doc))
                << "seed " << seed;
            EXPECT_EQ(Contents(MergeDocuments(base, RuruDocument(mine), RuruDocument(theirs)).doc),
                      Contents(merged.doc))
                << "seed " << seed;
            // The base with both sides' edits: what either side holds and the base lacks, and
            // what both sides kept of the base.
            const std::vector<std::string> mineTasks = Signatures(mine);
            const std::vector<std::string> theirTasks = Signatures(theirs);
            const std::vector<std::string> baseList = Signatures(base);
            const std::unordered_set<std::string> baseTasks(baseList.begin(), baseList.end());
            const std::unordered_set<std::string> theirSet(theirTasks.begin(), theirTasks.end());
            std::vector<std::string> expected;
            for (const std::string& task : mineTasks) {
                if (!baseTasks.contains(task) || theirSet.contains(task))
                    expected.push_back(task);
            }
            for (const std::string& task : theirTasks) {
                if (!baseTasks.contains(task))
                    expected.push_back(task);
            }
            std::vector<std::string> result = Signatures(merged.doc);
            EXPECT_TRUE(KeepsOrderOf(result, mineTasks)) << "seed " << seed;
            EXPECT_TRUE(KeepsOrderOf(result, theirTasks)) << "seed " << seed;
            std::sort(expected.begin(), expected.end());
            std::sort(result.begin(), result.end());
            EXPECT_EQ(result, expected) << "seed " << seed;
            EXPECT_EQ(Names(merged.doc), "Home Work Mine Theirs") << "seed " << seed;
            EXPECT_EQ(merged.doc.projectName, "Renamed") << "seed " << seed;
            EXPECT_EQ(merged.doc.taskCounter, std::max(mine.taskCounter, theirs.taskCounter))
                << "seed " << seed;
        }
    }
}

} // namespace
} // namespace ruru
