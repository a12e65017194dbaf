// Both merges diff lists of 64-bit keys of the records (model/sequence_diff.h), so the diff
// never touches the records' texts; every pair it finds is checked field by field once, and a
// pair whose keys agree by chance is split again, which leaves a valid if longer diff.
#include "model/document_merge.h"

#include "model/both_at_once.h"
#include "model/memory_advice.h"
#include "model/sequence_diff.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ruru {
namespace {

// A 64-bit key over several texts, eight bytes a step; each text's length goes in first, so
// ("ab", "c") and ("a", "bc") differ.
class KeyMaker {
public:
    void Add(std::string_view text)
    {
        Mix(text.size());
        std::size_t at = 0;
        for (; at + 8 <= text.size(); at += 8)
            Mix(Word(text.data() + at, 8));
        if (at < text.size())
            Mix(Word(text.data() + at, text.size() - at));
    }
    void Mix(std::uint64_t word)
    {
        state = (state ^ word) * 0x9E3779B97F4A7C15ULL;
        state ^= state >> 29;
    }
    std::uint64_t Value() const { return (state ^ (state >> 32)) * 0xD6E8FEB86659FD93ULL; }

private:
    static std::uint64_t Word(const char* bytes, std::size_t count)
    {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, count);
        return word;
    }

    std::uint64_t state = 0x243F6A8885A308D3ULL;
};

std::uint64_t Key(const Task& task)
{
    KeyMaker key;
    for (const std::string* field :
         {&task.text, &task.category, &task.notes, &task.priority, &task.externalFile})
        key.Add(*field);
    key.Mix(static_cast<std::uint8_t>(task.completed));
    return key.Value();
}

std::uint64_t Key(const Category& category)
{
    KeyMaker key;
    key.Add(category.name);
    return key.Value();
}

bool Same(const Task& a, const Task& b)
{
    return a.text == b.text && a.category == b.category && a.notes == b.notes && a.priority == b.priority &&
           a.completed == b.completed && a.externalFile == b.externalFile;
}

bool Same(const Category& a, const Category& b)
{
    return a.name == b.name;
}

// Items: a std::vector or std::span of tasks or categories.
template <typename Items> std::vector<std::uint64_t> Keys(const Items& items)
{
    std::vector<std::uint64_t> keys;
    keys.reserve(items.size());
    for (const auto& item : items)
        keys.push_back(Key(item));
    return keys;
}

// Per element of `from`: its partner in `to`, or kNoPartner.
template <typename Items>
std::vector<std::uint32_t> Partners(const Items& from, std::span<const std::uint64_t> fromKeys,
                                    const Items& to, std::span<const std::uint64_t> toKeys)
{
    std::vector<std::uint32_t> partners = MatchSequences(fromKeys, toKeys);
    for (std::size_t at = 0; at < partners.size(); ++at) {
        if (partners[at] != kNoPartner && !Same(from[at], to[partners[at]]))
            partners[at] = kNoPartner;
    }
    return partners;
}

// A run of one side's elements between two elements of the base, or between two elements
// the sides share, [first, last) in that side.
struct Run {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

// Walks a matching of `from` against `to` (partners of from in to) as a list of pieces: an
// element both hold, or a place where `from` holds one run and `to` another.
template <typename Shared, typename Differ>
void WalkPieces(const std::vector<std::uint32_t>& partners, std::size_t toCount, Shared shared, Differ differ)
{
    const auto fromCount = static_cast<std::uint32_t>(partners.size());
    std::uint32_t i = 0;
    std::uint32_t j = 0;
    while (i < fromCount || j < toCount) {
        if (i < fromCount && partners[i] == j) {
            shared(i++, j++);
            continue;
        }
        std::uint32_t end = i;
        while (end < fromCount && partners[end] == kNoPartner)
            ++end;
        const std::uint32_t toEnd = end < fromCount ? partners[end] : static_cast<std::uint32_t>(toCount);
        differ(Run{i, end}, Run{j, toEnd});
        i = end;
        j = toEnd;
    }
}

// What one side did to each element of the base, and what it added in the gaps.
struct SideChanges {
    static constexpr std::uint32_t kDeleted = 0xFFFFFFFFU;
    static constexpr std::uint32_t kReplaced = 0x80000000U; // bit over a position in the side

    struct Insertion {
        std::size_t gap; // before base element `gap`; the base's size for the end
        Run run;
    };

    // Per base element: the side's position of its unchanged copy, kReplaced | the position
    // of the element that took its place, or kDeleted.
    std::vector<std::uint32_t> fates;
    std::vector<Insertion> insertions; // by rising gap, at most one per gap
};

// Where the base held n elements and the side m others, the first min(n, m) are taken as
// changed in place, in order; the rest of the base's were deleted, the rest of the side's added
// after them. A change to one task is one such place, so it stays paired with its old version.
SideChanges ChangesOf(const std::vector<std::uint32_t>& partners, std::size_t sideCount)
{
    SideChanges changes;
    changes.fates.resize(partners.size());
    WalkPieces(
        partners, sideCount, [&](std::uint32_t base, std::uint32_t side) { changes.fates[base] = side; },
        [&](Run base, Run side) {
            const std::uint32_t paired = std::min(base.last - base.first, side.last - side.first);
            for (std::uint32_t p = 0; p < paired; ++p)
                changes.fates[base.first + p] = SideChanges::kReplaced | (side.first + p);
            for (std::uint32_t at = base.first + paired; at < base.last; ++at)
                changes.fates[at] = SideChanges::kDeleted;
            if (side.first + paired < side.last)
                changes.insertions.push_back({base.last, Run{side.first + paired, side.last}});
        });
    return changes;
}

// Lists from this length on are worth a second thread.
constexpr std::size_t kApartFrom = 65'536;

// What each side did to the base. The two diffs, and the keys before them, are apart, so a
// long list has each side's on a core of its own.
template <typename T>
std::pair<SideChanges, SideChanges> ChangesOfBoth(const std::vector<T>& base, const std::vector<T>& mine,
                                                  const std::vector<T>& theirs)
{
    const bool apart = base.size() + mine.size() + theirs.size() >= kApartFrom;
    std::vector<std::uint64_t> baseKeys(base.size());
    const std::size_t half = base.size() / 2;
    const auto keysOf = [&base, &baseKeys](std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; ++at)
            baseKeys[at] = Key(base[at]);
    };
    const auto keys = BothAtOnce(
        [&] {
            keysOf(0, half);
            return Keys(mine);
        },
        [&] {
            keysOf(half, base.size());
            return Keys(theirs);
        },
        apart);
    return BothAtOnce([&] { return ChangesOf(Partners(base, baseKeys, mine, keys.first), mine.size()); },
                      [&] { return ChangesOf(Partners(base, baseKeys, theirs, keys.second), theirs.size()); },
                      apart);
}

enum class Origin { Mine, Theirs };

// Both sides added a run in one gap: the two runs are aligned, so a task both added comes
// once, and where they differ mine's come first. Only the runs are compared, which keeps a
// merge of long lists with few changes as fast as without.
template <typename T, typename Emit>
void WeaveAdditions(const std::vector<T>& mine, Run ours, const std::vector<T>& theirs, Run other, Emit emit)
{
    const std::span<const T> ourRun(mine.data() + ours.first, ours.last - ours.first);
    const std::span<const T> otherRun(theirs.data() + other.first, other.last - other.first);
    const std::vector<std::uint64_t> ourKeys = Keys(ourRun);
    const std::vector<std::uint64_t> otherKeys = Keys(otherRun);
    WalkPieces(
        Partners(ourRun, ourKeys, otherRun, otherKeys), otherRun.size(),
        [&](std::uint32_t at, std::uint32_t) { emit(Origin::Mine, ours.first + at); },
        [&](Run ourPiece, Run otherPiece) {
            for (std::uint32_t at = ourPiece.first; at < ourPiece.last; ++at)
                emit(Origin::Mine, ours.first + at);
            for (std::uint32_t at = otherPiece.first; at < otherPiece.last; ++at)
                emit(Origin::Theirs, other.first + at);
        });
}

// The three-way merge of one list. emit(origin, position) appends that side's element to the
// result and answers whether it did; keepDeleted(origin, position) says whether an element one
// side deleted and the other kept unchanged stays. Every element of either side is handed out
// at most once and never compared after, so `emit` may move it. Returns the conflicts.
template <typename T, typename Emit, typename KeepDeleted>
std::size_t MergeLists(const std::vector<T>& base, const std::vector<T>& mine, const std::vector<T>& theirs,
                       Emit emit, KeepDeleted keepDeleted)
{
    const std::pair<SideChanges, SideChanges> changes = ChangesOfBoth(base, mine, theirs);
    const SideChanges& ours = changes.first;
    const SideChanges& other = changes.second;
    const auto emitRun = [&emit](Origin origin, Run run) {
        for (std::uint32_t at = run.first; at < run.last; ++at)
            emit(origin, at);
    };
    std::size_t conflicts = 0;
    std::size_t nextOurs = 0;
    std::size_t nextOther = 0;
    for (std::size_t gap = 0;; ++gap) {
        std::optional<Run> ourAdded;
        std::optional<Run> otherAdded;
        if (nextOurs < ours.insertions.size() && ours.insertions[nextOurs].gap == gap)
            ourAdded = ours.insertions[nextOurs++].run;
        if (nextOther < other.insertions.size() && other.insertions[nextOther].gap == gap)
            otherAdded = other.insertions[nextOther++].run;
        if (ourAdded && otherAdded)
            WeaveAdditions(mine, *ourAdded, theirs, *otherAdded, emit);
        else if (ourAdded)
            emitRun(Origin::Mine, *ourAdded);
        else if (otherAdded)
            emitRun(Origin::Theirs, *otherAdded);
        if (gap == base.size())
            break;

        const std::uint32_t fateOurs = ours.fates[gap];
        const std::uint32_t fateOther = other.fates[gap];
        const bool deletedOurs = fateOurs == SideChanges::kDeleted;
        const bool deletedOther = fateOther == SideChanges::kDeleted;
        const bool changedOurs = !deletedOurs && (fateOurs & SideChanges::kReplaced) != 0;
        const bool changedOther = !deletedOther && (fateOther & SideChanges::kReplaced) != 0;
        const std::uint32_t ourAt = fateOurs & ~SideChanges::kReplaced;
        const std::uint32_t otherAt = fateOther & ~SideChanges::kReplaced;
        if (!changedOurs && !changedOther) {
            // Unchanged on both sides, or deleted on one or both.
            if (!deletedOurs && !deletedOther)
                emit(Origin::Mine, ourAt);
            else if (!deletedOurs && keepDeleted(Origin::Mine, ourAt))
                emit(Origin::Mine, ourAt);
            else if (!deletedOther && keepDeleted(Origin::Theirs, otherAt))
                emit(Origin::Theirs, otherAt);
        } else if (!changedOther && !deletedOther) {
            emit(Origin::Mine, ourAt);
        } else if (!changedOurs && !deletedOurs) {
            emit(Origin::Theirs, otherAt);
        } else if (!deletedOurs && !deletedOther && Same(mine[ourAt], theirs[otherAt])) {
            emit(Origin::Mine, ourAt);
        } else {
            // Changed on both sides, or changed on one and deleted on the other.
            bool kept = !deletedOurs && emit(Origin::Mine, ourAt);
            kept = (!deletedOther && emit(Origin::Theirs, otherAt)) || kept;
            if (kept)
                ++conflicts;
        }
    }
    return conflicts;
}

// Whether a list holds an element equal to a given one, by keys sorted once when first asked.
template <typename T> class Holdings {
public:
    explicit Holdings(const std::vector<T>& list) : items(list) {}

    bool Holds(const T& item)
    {
        if (sorted.empty() && !items.empty()) {
            sorted.reserve(items.size());
            for (std::size_t at = 0; at < items.size(); ++at)
                sorted.emplace_back(Key(items[at]), static_cast<std::uint32_t>(at));
            std::sort(sorted.begin(), sorted.end());
        }
        const std::uint64_t key = Key(item);
        auto at =
            std::lower_bound(sorted.begin(), sorted.end(), std::pair<std::uint64_t, std::uint32_t>(key, 0));
        for (; at != sorted.end() && at->first == key; ++at) {
            if (Same(items[at->second], item))
                return true;
        }
        return false;
    }

private:
    const std::vector<T>& items;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> sorted;
};

// The merge without a base. emit(element) appends to the result. Returns the conflicts.
template <typename T, typename Emit>
std::size_t JoinLists(const std::vector<T>& mine, const std::vector<T>& copy, Emit emit)
{
    const std::vector<std::uint64_t> mineKeys = Keys(mine);
    const std::vector<std::uint64_t> copyKeys = Keys(copy);
    Holdings<T> held(mine);
    std::size_t conflicts = 0;
    WalkPieces(
        Partners(mine, mineKeys, copy, copyKeys), copy.size(),
        [&](std::uint32_t ours, std::uint32_t) { emit(mine[ours]); },
        [&](Run ours, Run theirs) {
            const std::uint32_t paired = std::min(ours.last - ours.first, theirs.last - theirs.first);
            for (std::uint32_t p = 0; p < paired; ++p) {
                emit(mine[ours.first + p]);
                if (const T& other = copy[theirs.first + p]; !held.Holds(other)) {
                    emit(other);
                    ++conflicts;
                }
            }
            for (std::uint32_t at = ours.first + paired; at < ours.last; ++at)
                emit(mine[at]);
            for (std::uint32_t at = theirs.first + paired; at < theirs.last; ++at) {
                if (!held.Holds(copy[at]))
                    emit(copy[at]);
            }
        });
    return conflicts;
}

// The outcome's fields that come from mine as they are.
RuruDocument StartFrom(const RuruDocument& mine)
{
    RuruDocument doc;
    doc.header = mine.header;
    doc.projectName = mine.projectName;
    doc.path = mine.path;
    doc.folder = mine.folder;
    doc.modified = mine.modified;
    doc.filterText = mine.filterText;
    doc.rowText = mine.rowText;
    doc.rowCategory = mine.rowCategory;
    doc.rowPriority = mine.rowPriority;
    doc.rowNotes = mine.rowNotes;
    return doc;
}

void Finish(RuruDocument& doc, const RuruDocument& mine, const RuruDocument& other)
{
    doc.taskCounter = std::max(mine.taskCounter, other.taskCounter);
    doc.tasks.Last();
    doc.categories.Last();
}

// Doc is `const RuruDocument` to copy the sides' tasks, or `RuruDocument` to move them out.
template <typename Doc> MergeOutcome MergeThreeWay(const RuruDocument& base, Doc& mine, Doc& theirs)
{
    MergeOutcome outcome{StartFrom(mine)};
    RuruDocument& doc = outcome.doc;
    if (mine.header == base.header)
        doc.header = theirs.header;
    if (mine.projectName == base.projectName)
        doc.projectName = theirs.projectName;

    // The result's tasks as positions in mine, or in theirs with TaskList::kFromOthers.
    std::vector<std::uint32_t> plan;
    plan.reserve(mine.tasks.Count() + theirs.tasks.Count() / 64);
    outcome.conflicts = MergeLists(
        base.tasks.Items(), mine.tasks.Items(), theirs.tasks.Items(),
        [&plan](Origin origin, std::uint32_t at) {
            plan.push_back(origin == Origin::Mine ? at : (at | TaskList::kFromOthers));
            return true;
        },
        [](Origin, std::uint32_t) { return false; });
    if constexpr (std::is_const_v<Doc>) {
        // Fresh memory for a million tasks: asked for in large pages, as a load does.
        doc.tasks.Reserve(plan.size(), AdviseLargePages);
        HeapGrowthAdvice heap;
        for (const std::uint32_t from : plan) {
            heap.Tick();
            doc.tasks.Append(from < TaskList::kFromOthers ? mine.tasks[from]
                                                          : theirs.tasks[from & ~TaskList::kFromOthers]);
        }
    } else {
        // Mine holds nearly all of the result already: the tasks move within its storage.
        mine.tasks.Weave(plan, theirs.tasks);
        doc.tasks = std::move(mine.tasks);
    }

    // The names the result's tasks use, gathered only if a deleted category asks.
    std::optional<std::unordered_set<std::string_view>> used;
    std::unordered_set<std::string_view> mineNames;
    for (const Category& category : mine.categories.items)
        mineNames.insert(category.name);
    std::unordered_set<std::string_view> emitted;
    const auto categoryAt = [&](Origin origin, std::uint32_t at) -> const Category& {
        return (origin == Origin::Mine ? mine : theirs).categories.items[at];
    };
    outcome.conflicts += MergeLists(
        base.categories.items, mine.categories.items, theirs.categories.items,
        [&](Origin origin, std::uint32_t at) {
            const Category& category = categoryAt(origin, at);
            // A name mine holds or the result has already comes once.
            if (origin == Origin::Theirs &&
                (mineNames.contains(category.name) || emitted.contains(category.name)))
                return false;
            doc.categories.items.push_back(category);
            emitted.insert(category.name);
            return true;
        },
        [&](Origin origin, std::uint32_t at) {
            if (!used) {
                used.emplace();
                for (const Task& task : doc.tasks.Items())
                    used->insert(task.category);
            }
            return used->contains(categoryAt(origin, at).name);
        });
    Finish(doc, mine, theirs);
    return outcome;
}

} // namespace

MergeOutcome MergeDocuments(const RuruDocument& base, const RuruDocument& mine, const RuruDocument& theirs)
{
    return MergeThreeWay(base, mine, theirs);
}

MergeOutcome MergeDocuments(const RuruDocument& base, RuruDocument&& mine, RuruDocument&& theirs)
{
    return MergeThreeWay(base, mine, theirs);
}

MergeOutcome MergeConflictCopy(const RuruDocument& mine, const RuruDocument& copy)
{
    MergeOutcome outcome{StartFrom(mine)};
    RuruDocument& doc = outcome.doc;
    doc.tasks.Reserve(mine.tasks.Count() + copy.tasks.Count() / 64);
    outcome.conflicts = JoinLists(mine.tasks.Items(), copy.tasks.Items(),
                                  [&doc](const Task& task) { doc.tasks.Append(task); });
    JoinLists(mine.categories.items, copy.categories.items,
              [&doc](const Category& category) { doc.categories.items.push_back(category); });
    Finish(doc, mine, copy);
    return outcome;
}

} // namespace ruru
