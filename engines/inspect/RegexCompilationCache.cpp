/*
 * Keeps compiled regular expressions keyed by pattern text and option bits. `entries_` holds them
 * and `lruOrder_` their recency, least recent first. `regex()` looks up under the mutex, compiles
 * outside it on a miss, then looks again before inserting, so two callers compiling one pattern
 * end up sharing a single entry. `stats()` and `clear()` read and reset the same guarded state.
 */
#include "inspect/RegexCompilationCache.h"

#include <algorithm>
#include <utility>

#include "base/Hashing.h"

namespace VedeRirurCore {

std::size_t RegexCompilationCache::CacheKeyHash::operator()(const CacheKey& key) const noexcept {
    return Hashing::hashFields(key.pattern, key.optionsRawValue);
}

// A capacity of 0 or -5 becomes 1.
RegexCompilationCache::RegexCompilationCache(std::int64_t capacity)
    : capacity_(std::max<std::int64_t>(capacity, 1)) {}

std::shared_ptr<const CompiledRegex> RegexCompilationCache::regex(std::string_view pattern,
                                                                  std::uint32_t options) {
    CacheKey key{std::string(pattern), options};
    {
        std::lock_guard lock(mutex_);
        if (auto found = entries_.find(key); found != entries_.end()) {
            ++hits_;
            // A linear search that moves the hit key to the back, making it the most recently
            // used.
            auto it = std::find(lruOrder_.begin(), lruOrder_.end(), key);
            if (it != lruOrder_.end())
                std::rotate(it, it + 1, lruOrder_.end());
            return found->second;
        }
    }
    // Compiling can take long for a large pattern: other callers go on meanwhile.
    std::shared_ptr<const CompiledRegex> compiled = CompiledRegex::compile(pattern, options);

    std::lock_guard lock(mutex_);
    if (auto found = entries_.find(key); found != entries_.end()) {
        // Another caller compiled the same pattern first: share theirs.
        ++hits_;
        return found->second;
    }
    ++misses_;
    // Capacity 2 holding [a, b]: a hit on a gives [b, a], and inserting c then evicts b.
    if (static_cast<std::int64_t>(entries_.size()) >= capacity_ && !lruOrder_.empty()) {
        entries_.erase(lruOrder_.front());
        lruOrder_.erase(lruOrder_.begin());
    }
    entries_.emplace(key, compiled);
    lruOrder_.push_back(std::move(key));
    return compiled;
}

RegexCompilationCache::Stats RegexCompilationCache::stats() const {
    std::lock_guard lock(mutex_);
    return {static_cast<std::int64_t>(entries_.size()), hits_, misses_};
}

void RegexCompilationCache::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    lruOrder_.clear();
    hits_ = 0;
    misses_ = 0;
}

} // namespace VedeRirurCore
