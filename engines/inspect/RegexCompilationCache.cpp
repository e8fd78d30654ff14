#include "inspect/RegexCompilationCache.h"

#include <algorithm>
#include <utility>

#include "base/DecimalText.h"
#include "base/Hashing.h"
#include "base/UnicodeText.h"
#include "base/VedeRirurError.h"

namespace VedeRirurCore {
namespace {

// ICU's reasons in words (its own error names are not meant for users).
const char* reasonOf(UErrorCode status) {
    switch (status) {
    case U_REGEX_RULE_SYNTAX:
        return "syntax error";
    case U_REGEX_BAD_ESCAPE_SEQUENCE:
        return "unrecognized backslash escape sequence";
    case U_REGEX_PROPERTY_SYNTAX:
        return "incorrect Unicode property";
    case U_REGEX_UNIMPLEMENTED:
        return "unsupported regular expression feature";
    case U_REGEX_MISMATCHED_PAREN:
        return "incorrectly nested parentheses";
    case U_REGEX_NUMBER_TOO_BIG:
        return "decimal number is too large";
    case U_REGEX_BAD_INTERVAL:
        return "error in {min,max} interval";
    case U_REGEX_MAX_LT_MIN:
        return "in {min,max}, max is less than min";
    case U_REGEX_INVALID_BACK_REF:
        return "back-reference to a non-existent capture group";
    case U_REGEX_INVALID_FLAG:
        return "invalid match mode flag";
    case U_REGEX_LOOK_BEHIND_LIMIT:
        return "look-behind must have a bounded maximum length";
    case U_REGEX_SET_CONTAINS_STRING:
        return "character sets cannot contain strings";
    case U_REGEX_MISSING_CLOSE_BRACKET:
        return "missing closing bracket in a character set";
    case U_REGEX_INVALID_RANGE:
        return "in a character range [x-y], x is greater than y";
    case U_REGEX_PATTERN_TOO_BIG:
        return "pattern exceeds the limits on size or complexity";
    case U_REGEX_INVALID_CAPTURE_GROUP_NAME:
        return "invalid capture group name";
    default:
        return u_errorName(status);
    }
}

std::string compileErrorMessage(UErrorCode status, const UParseError& where) {
    std::string message = "The pattern is not a valid regular expression: ";
    message += reasonOf(status);
    if (where.line > 1) {
        message += " (at line ";
        DecimalText::appendInteger(message, where.line);
        message += ", position ";
        DecimalText::appendInteger(message, where.offset);
        message += ")";
    } else if (where.offset > 0) {
        message += " (at position ";
        DecimalText::appendInteger(message, where.offset);
        message += ")";
    }
    message += ".";
    return message;
}

std::uint32_t icuFlags(std::uint32_t options) {
    std::uint32_t flags = 0;
    if (options & RegexOptions::caseInsensitive)
        flags |= UREGEX_CASE_INSENSITIVE;
    if (options & RegexOptions::dotMatchesLineSeparators)
        flags |= UREGEX_DOTALL;
    if (options & RegexOptions::anchorsMatchLines)
        flags |= UREGEX_MULTILINE;
    return flags;
}

} // namespace

std::shared_ptr<const CompiledRegex> CompiledRegex::compile(std::string_view pattern, std::uint32_t options) {
    const std::u16string pattern16 = UnicodeText::toUTF16(pattern);
    const icu::UnicodeString text(false, pattern16.data(), static_cast<int32_t>(pattern16.size()));
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(text, icuFlags(options), where, status));
    if (U_FAILURE(status) || !compiled)
        throw VedeRirurError::invalidInput(compileErrorMessage(status, where));
    auto result = std::make_shared<CompiledRegex>();
    // Only a matcher tells the group count.
    std::unique_ptr<icu::RegexMatcher> probe(compiled->matcher(status));
    if (U_FAILURE(status) || !probe)
        throw VedeRirurError::invalidInput(compileErrorMessage(status, where));
    result->groupCount = probe->groupCount();
    result->pattern = std::move(compiled);
    result->prefilter = RegexPrefilter::analyze(pattern16, options);
    return result;
}

std::size_t RegexCompilationCache::CacheKeyHash::operator()(const CacheKey& key) const noexcept {
    return Hashing::hashFields(key.pattern, key.optionsRawValue);
}

RegexCompilationCache::RegexCompilationCache(std::int64_t capacity)
    : capacity_(std::max<std::int64_t>(capacity, 1)) {}

std::shared_ptr<const CompiledRegex> RegexCompilationCache::regex(std::string_view pattern,
                                                                  std::uint32_t options) {
    CacheKey key{std::string(pattern), options};
    {
        std::lock_guard lock(mutex_);
        if (auto found = entries_.find(key); found != entries_.end()) {
            ++hits_;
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
