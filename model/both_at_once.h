// Two pieces of work on two cores: a long list's halves, or the two sides of a merge.
#pragma once

#include <future>
#include <utility>

namespace ruru {

// Runs first() here and second() on another thread at the same time (or here afterwards,
// should no thread be available), or one after the other when not `apart`, and answers both
// results in order once both have ended. Neither may touch what the other writes, so the
// results are the same either way.
template <typename First, typename Second> auto BothAtOnce(First&& first, Second&& second, bool apart = true)
{
    if (!apart) {
        auto ours = first();
        return std::make_pair(std::move(ours), second());
    }
    auto later = std::async(std::launch::async | std::launch::deferred, std::forward<Second>(second));
    auto ours = first();
    return std::make_pair(std::move(ours), later.get());
}

} // namespace ruru
