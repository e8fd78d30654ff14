#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "inspect/CompiledRegex.h"

namespace VedeRirurCore {

// Compiled patterns by (pattern, options), the least recently used dropped first once `capacity` are held.
// The lock guards only the bookkeeping: nothing compiles or matches while it is held.
class RegexCompilationCache {
public:
    // A capacity below 1 is raised to 1.
    explicit RegexCompilationCache(std::int64_t capacity);

    std::int64_t capacity() const { return capacity_; }

    // The cached or newly compiled expression; throws the compile error (nothing is cached then).
    std::shared_ptr<const CompiledRegex> regex(std::string_view pattern, std::uint32_t options);

    struct Stats {
        std::int64_t count = 0;
        std::int64_t hits = 0;
        std::int64_t misses = 0;

        bool operator==(const Stats&) const = default;
    };
    Stats stats() const;
    // Drops every expression and zeroes the counters.
    void clear();

private:
    struct CacheKey {
        std::string pattern;
        std::uint32_t optionsRawValue = 0;

        bool operator==(const CacheKey&) const = default;
    };
    struct CacheKeyHash {
        std::size_t operator()(const CacheKey& key) const noexcept;
    };

    const std::int64_t capacity_;
    mutable std::mutex mutex_;
    std::unordered_map<CacheKey, std::shared_ptr<const CompiledRegex>, CacheKeyHash> entries_;
    std::vector<CacheKey> lruOrder_; // least recently used first
    std::int64_t hits_ = 0;
    std::int64_t misses_ = 0;
};

} // namespace VedeRirurCore
