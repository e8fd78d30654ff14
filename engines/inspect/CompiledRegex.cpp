/*
 * Compiles a UTF-8 pattern once into a shared, read-only ICU pattern that callers can create
 * matchers from. The pattern is converted to UTF-16, the option bits are mapped to ICU flags, and
 * a throwaway matcher reports the capture-group count. A prefilter analysis of the pattern is
 * stored alongside it. Any compile failure becomes an invalid-input error naming ICU's reason and
 * where it occurred.
 */
#include "inspect/CompiledRegex.h"

#include <string>
#include <utility>

#include "base/DecimalText.h"
#include "base/UnicodeText.h"
#include "base/VedeRirurError.h"

namespace VedeRirurCore {
namespace {

// ICU's reasons in words (its own error names are not meant for users).
const char* reasonOf(UErrorCode status) {
    // Codes without a listed wording fall back to ICU's own error name, so every status still
    // yields some text.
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

// Each known option bit maps to its ICU flag on its own, and other bits are dropped. For example,
// options 17 (1 | 16) become UREGEX_CASE_INSENSITIVE | UREGEX_MULTILINE.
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
    // This aliases pattern16's buffer without copying (the false means it is not NUL-terminated),
    // so pattern16 must outlive the compile call below.
    const icu::UnicodeString text(false, pattern16.data(), static_cast<int32_t>(pattern16.size()));
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(text, icuFlags(options), where, status));
    // Both the status and a null result are checked, so neither kind of failure slips through as a
    // valid pattern.
    if (U_FAILURE(status) || !compiled)
        throw VedeRirurError::invalidInput(compileErrorMessage(status, where));
    auto result = std::make_shared<CompiledRegex>();
    // Only a matcher tells the group count.
    std::unique_ptr<icu::RegexMatcher> probe(compiled->matcher(status));
    // A matcher failure is reported in the same invalid-pattern message format.
    if (U_FAILURE(status) || !probe)
        throw VedeRirurError::invalidInput(compileErrorMessage(status, where));
    result->groupCount = probe->groupCount();
    result->pattern = std::move(compiled);
    // The prefilter reads the UTF-16 pattern with the same options and may be absent.
    result->prefilter = RegexPrefilter::analyze(pattern16, options);
    return result;
}

} // namespace VedeRirurCore
