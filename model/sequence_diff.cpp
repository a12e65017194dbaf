// The divide-and-conquer form of the algorithm: find the middle snake of an optimal edit
// path, then solve the two halves. Every match is recorded where a piece's common head or
// tail is stripped, so the middle snake needs only its position.
#include "model/sequence_diff.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <memory>
#include <utility>

namespace ruru {
namespace {

using Pos = std::ptrdiff_t;

// Edit steps one middle-snake search takes before it gives up: exact for pieces with up to
// twice as many differences, and beyond that a bound on the work per element.
constexpr Pos kCostLimit = 2048;

struct Split {
    Pos x = 0;
    Pos y = 0;
    bool exact = true; // false: the search gave up and this is only the furthest point reached
};

class Differ {
public:
    Differ(std::span<const std::uint64_t> from, std::span<const std::uint64_t> to)
        : a(from), b(to), partners(from.size(), kNoPartner),
          forward(std::make_unique_for_overwrite<Pos[]>(from.size() + to.size() + 3)),
          backward(std::make_unique_for_overwrite<Pos[]>(from.size() + to.size() + 3)),
          // Diagonal k = x - y runs from -(|b| + 1) to |a| + 1.
          fd(forward.get() + to.size() + 1), bd(backward.get() + to.size() + 1)
    {
    }

    std::vector<std::uint32_t> Run() &&
    {
        Compare(0, static_cast<Pos>(a.size()), 0, static_cast<Pos>(b.size()));
        return std::move(partners);
    }

private:
    bool Same(Pos x, Pos y) const { return a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]; }
    void Pair(Pos x, Pos y) { partners[static_cast<std::size_t>(x)] = static_cast<std::uint32_t>(y); }

    void Compare(Pos xoff, Pos xlim, Pos yoff, Pos ylim)
    {
        for (;;) {
            while (xoff < xlim && yoff < ylim && Same(xoff, yoff))
                Pair(xoff++, yoff++);
            while (xoff < xlim && yoff < ylim && Same(xlim - 1, ylim - 1))
                Pair(--xlim, --ylim);
            if (xoff == xlim || yoff == ylim)
                return;
            const Split split = MiddleSnake(xoff, xlim, yoff, ylim);
            if (!split.exact && CompareByAnchors(xoff, xlim, yoff, ylim))
                return;
            // The first half by recursion, the second in this loop: the depth stays logarithmic.
            Compare(xoff, split.x, yoff, split.y);
            xoff = split.x;
            yoff = split.y;
        }
    }

    // Where a piece differs too much for the search (a sorted list, many scattered changes),
    // the keys that occur once on each side and stand in the same order on both are paired
    // first (patience diff) and the pieces between them compared on their own. False when
    // there are none.
    bool CompareByAnchors(Pos xoff, Pos xlim, Pos yoff, Pos ylim)
    {
        const std::vector<Split> anchors = UniqueCommonRun(xoff, xlim, yoff, ylim);
        if (anchors.empty())
            return false;
        for (const Split& anchor : anchors) {
            Compare(xoff, anchor.x, yoff, anchor.y);
            Pair(anchor.x, anchor.y);
            xoff = anchor.x + 1;
            yoff = anchor.y + 1;
        }
        Compare(xoff, xlim, yoff, ylim);
        return true;
    }

    // The longest rising run of the pairs of keys unique on both sides, by patience sorting.
    std::vector<Split> UniqueCommonRun(Pos xoff, Pos xlim, Pos yoff, Pos ylim) const
    {
        using Entry = std::pair<std::uint64_t, Pos>;
        const auto sortedKeys = [](std::span<const std::uint64_t> keys, Pos from, Pos to) {
            std::vector<Entry> entries;
            entries.reserve(static_cast<std::size_t>(to - from));
            for (Pos at = from; at < to; ++at)
                entries.emplace_back(keys[static_cast<std::size_t>(at)], at);
            std::sort(entries.begin(), entries.end());
            return entries;
        };
        const std::vector<Entry> left = sortedKeys(a, xoff, xlim);
        const std::vector<Entry> right = sortedKeys(b, yoff, ylim);
        const auto uniqueAt = [](const std::vector<Entry>& entries, std::size_t at) {
            return (at == 0 || entries[at - 1].first != entries[at].first) &&
                   (at + 1 == entries.size() || entries[at + 1].first != entries[at].first);
        };
        std::vector<Split> pairs;
        for (std::size_t i = 0, j = 0; i < left.size() && j < right.size();) {
            if (left[i].first < right[j].first)
                ++i;
            else if (right[j].first < left[i].first)
                ++j;
            else {
                if (uniqueAt(left, i) && uniqueAt(right, j))
                    pairs.push_back({left[i].second, right[j].second});
                const std::uint64_t key = left[i].first;
                while (i < left.size() && left[i].first == key)
                    ++i;
                while (j < right.size() && right[j].first == key)
                    ++j;
            }
        }
        std::sort(pairs.begin(), pairs.end(), [](const Split& p, const Split& q) { return p.x < q.x; });

        // tails[k]: the pair ending the best rising run of length k + 1 found so far.
        std::vector<std::size_t> tails;
        std::vector<std::size_t> before(pairs.size());
        constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
        for (std::size_t at = 0; at < pairs.size(); ++at) {
            const auto place = std::lower_bound(tails.begin(), tails.end(), pairs[at].y,
                                                [&](std::size_t tail, Pos y) { return pairs[tail].y < y; });
            before[at] = place == tails.begin() ? kNone : *(place - 1);
            if (place == tails.end())
                tails.push_back(at);
            else
                *place = at;
        }
        std::vector<Split> run(tails.size());
        for (std::size_t at = tails.empty() ? kNone : tails.back(), k = run.size(); at != kNone;
             at = before[at])
            run[--k] = pairs[at];
        return run;
    }

    // A point on an edit path from (xoff, yoff) to (xlim, ylim), near its middle; the piece's
    // first and last elements differ.
    Split MiddleSnake(Pos xoff, Pos xlim, Pos yoff, Pos ylim)
    {
        const Pos dmin = xoff - ylim;
        const Pos dmax = xlim - yoff;
        const Pos fmid = xoff - yoff;
        const Pos bmid = xlim - ylim;
        Pos fmin = fmid;
        Pos fmax = fmid;
        Pos bmin = bmid;
        Pos bmax = bmid;
        const bool odd = ((fmid - bmid) & 1) != 0;
        fd[fmid] = xoff;
        bd[bmid] = xlim;
        for (Pos cost = 1;; ++cost) {
            if (fmin > dmin)
                fd[--fmin - 1] = -1;
            else
                ++fmin;
            if (fmax < dmax)
                fd[++fmax + 1] = -1;
            else
                --fmax;
            for (Pos d = fmax; d >= fmin; d -= 2) {
                const Pos low = fd[d - 1];
                const Pos high = fd[d + 1];
                Pos x = low < high ? high : low + 1;
                Pos y = x - d;
                while (x < xlim && y < ylim && Same(x, y)) {
                    ++x;
                    ++y;
                }
                fd[d] = x;
                if (odd && bmin <= d && d <= bmax && bd[d] <= x)
                    return {x, y};
            }

            if (bmin > dmin)
                bd[--bmin - 1] = std::numeric_limits<Pos>::max();
            else
                ++bmin;
            if (bmax < dmax)
                bd[++bmax + 1] = std::numeric_limits<Pos>::max();
            else
                --bmax;
            for (Pos d = bmax; d >= bmin; d -= 2) {
                const Pos low = bd[d - 1];
                const Pos high = bd[d + 1];
                Pos x = low < high ? low : high - 1;
                Pos y = x - d;
                while (xoff < x && yoff < y && Same(x - 1, y - 1)) {
                    --x;
                    --y;
                }
                bd[d] = x;
                if (!odd && fmin <= d && d <= fmax && x <= fd[d])
                    return {x, y};
            }

            if (cost >= kCostLimit)
                return FurthestReached(xoff, xlim, yoff, ylim, fmin, fmax, bmin, bmax);
        }
    }

    // Of the forward and the backward search, the point that got further from its corner.
    Split FurthestReached(Pos xoff, Pos xlim, Pos yoff, Pos ylim, Pos fmin, Pos fmax, Pos bmin,
                          Pos bmax) const
    {
        Pos forwardBest = -1;
        Pos forwardX = xoff;
        for (Pos d = fmax; d >= fmin; d -= 2) {
            Pos x = std::min(fd[d], xlim);
            Pos y = x - d;
            if (ylim < y) {
                x = ylim + d;
                y = ylim;
            }
            if (forwardBest < x + y) {
                forwardBest = x + y;
                forwardX = x;
            }
        }
        Pos backwardBest = std::numeric_limits<Pos>::max();
        Pos backwardX = xlim;
        for (Pos d = bmax; d >= bmin; d -= 2) {
            Pos x = std::max(xoff, bd[d]);
            Pos y = x - d;
            if (y < yoff) {
                x = yoff + d;
                y = yoff;
            }
            if (x + y < backwardBest) {
                backwardBest = x + y;
                backwardX = x;
            }
        }
        if ((xlim + ylim) - backwardBest < forwardBest - (xoff + yoff))
            return {forwardX, forwardBest - forwardX, false};
        return {backwardX, backwardBest - backwardX, false};
    }

    std::span<const std::uint64_t> a;
    std::span<const std::uint64_t> b;
    std::vector<std::uint32_t> partners;
    std::unique_ptr<Pos[]> forward;
    std::unique_ptr<Pos[]> backward;
    Pos* fd; // furthest x reached on each diagonal, searching from the start
    Pos* bd; // least x reached on each diagonal, searching from the end
};

} // namespace

std::vector<std::uint32_t> MatchSequences(std::span<const std::uint64_t> a, std::span<const std::uint64_t> b)
{
    return Differ(a, b).Run();
}

} // namespace ruru
