#include "inspect/RegexPrefilter.h"

#include <algorithm>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "inspect/CompiledRegex.h"

namespace VedeRirurCore {
namespace {

// Reads an ICU pattern (one that compiled) and collects the code points any match can consist of and the
// literal code points every match must contain. It gives up (nullopt) on every construct it does not model
// exactly, so a prefilter is only ever built where it is sound: an `allowed` set may be wider than needed
// but never narrower.
class PatternReader {
public:
    explicit PatternReader(std::u16string_view pattern) : pattern_(pattern) {}

    std::optional<RegexPrefilter> read() {
        std::vector<UChar32> required;
        if (!alternation(required, 0) || position_ != pattern_.size() || required.empty())
            return std::nullopt;
        RegexPrefilter prefilter;
        prefilter.required = static_cast<char16_t>(rarest(required));
        prefilter.allowed = allowed_;
        prefilter.allowed.removeAllStrings();
        prefilter.allowed.add(prefilter.required);
        prefilter.allowed.freeze();
        for (UChar32 c = 0; c < 0x80; ++c)
            prefilter.asciiAllowed[static_cast<std::size_t>(c)] = prefilter.allowed.contains(c);
        return prefilter;
    }

private:
    static constexpr int kMaxDepth = 64;

    bool atEnd() const { return position_ >= pattern_.size(); }
    char16_t peek() const { return pattern_[position_]; }

    UChar32 nextCodePoint() {
        UChar32 c;
        std::size_t i = position_;
        U16_NEXT(pattern_.data(), i, pattern_.size(), c);
        position_ = i;
        return c;
    }

    // Alternatives: only what all of them require is required.
    bool alternation(std::vector<UChar32>& required, int depth) {
        if (depth > kMaxDepth)
            return false;
        if (!sequence(required, depth))
            return false;
        while (!atEnd() && peek() == u'|') {
            ++position_;
            std::vector<UChar32> other;
            if (!sequence(other, depth))
                return false;
            std::vector<UChar32> common;
            for (UChar32 c : required)
                if (std::find(other.begin(), other.end(), c) != other.end())
                    common.push_back(c);
            required = std::move(common);
        }
        return true;
    }

    bool sequence(std::vector<UChar32>& required, int depth) {
        while (!atEnd() && peek() != u'|' && peek() != u')') {
            std::vector<UChar32> atomRequired;
            if (!atom(atomRequired, depth))
                return false;
            long minimum = 1;
            if (!quantifier(minimum))
                return false;
            if (minimum > 0)
                required.insert(required.end(), atomRequired.begin(), atomRequired.end());
        }
        return true;
    }

    bool atom(std::vector<UChar32>& required, int depth) {
        const char16_t c = peek();
        switch (c) {
        case u'(': {
            ++position_;
            // Only plain and non-capturing groups: lookaround, inline flags, named and atomic groups change
            // what may be matched or seen.
            if (!atEnd() && peek() == u'?') {
                if (position_ + 1 >= pattern_.size() || pattern_[position_ + 1] != u':')
                    return false;
                position_ += 2;
            }
            if (!alternation(required, depth + 1) || atEnd() || peek() != u')')
                return false;
            ++position_;
            return true;
        }
        case u'[':
            return characterClass();
        case u'^':
        case u'$':
            ++position_;
            return true;
        case u'\\':
            return escape(required);
        case u'.':
        case u'*':
        case u'+':
        case u'?':
        case u'{':
        case u'}':
        case u']':
            return false;
        default: {
            const UChar32 literal = nextCodePoint();
            allowed_.add(literal);
            if (literal <= 0xFFFF && !U_IS_SURROGATE(literal))
                required.push_back(literal);
            return true;
        }
        }
    }

    // One escaped character or a class escape: the code point, or -1 after adding a set. False when the
    // escape is not modelled.
    bool escapedItem(UChar32& literal, icu::UnicodeSet& into) {
        ++position_; // the backslash
        if (atEnd())
            return false;
        const char16_t c = peek();
        ++position_;
        literal = -1;
        switch (c) {
        case u'd':
            into.addAll(digitSet());
            return true;
        case u's':
            into.addAll(whitespaceSet());
            return true;
        case u'w':
            into.addAll(wordSet());
            return true;
        case u't':
            literal = 0x09;
            return true;
        case u'n':
            literal = 0x0A;
            return true;
        case u'r':
            literal = 0x0D;
            return true;
        case u'f':
            literal = 0x0C;
            return true;
        case u'a':
            literal = 0x07;
            return true;
        case u'e':
            literal = 0x1B;
            return true;
        default:
            // Escaped ASCII punctuation stands for itself; letters and digits are other constructs.
            if (c < 0x80 && !u_isalnum(c) && c > 0x20) {
                literal = c;
                return true;
            }
            return false;
        }
    }

    bool escape(std::vector<UChar32>& required) {
        if (position_ + 1 < pattern_.size()) {
            const char16_t c = pattern_[position_ + 1];
            if (c == u'b' || c == u'B' || c == u'A' || c == u'z' || c == u'Z') {
                position_ += 2; // zero-width: the region's transparent bounds let them see outside it
                return true;
            }
        }
        UChar32 literal = -1;
        if (!escapedItem(literal, allowed_))
            return false;
        if (literal >= 0) {
            allowed_.add(literal);
            required.push_back(literal);
        }
        return true;
    }

    // [items] with literals, escapes and ranges; no negation, nesting or set operations. "[:" opens a
    // property name ([:L:] is every letter), not a set of those characters.
    bool characterClass() {
        ++position_;
        if (atEnd() || peek() == u'^' || peek() == u']' || peek() == u':')
            return false;
        icu::UnicodeSet set;
        bool first = true;
        while (!atEnd() && peek() != u']') {
            const char16_t c = peek();
            if (c == u'[' ||
                (c == u'&' && position_ + 1 < pattern_.size() && pattern_[position_ + 1] == u'&'))
                return false;
            UChar32 low = -1;
            if (c == u'-') {
                // A hyphen stands for itself only first or last.
                const bool last = position_ + 1 < pattern_.size() && pattern_[position_ + 1] == u']';
                if (!first && !last)
                    return false;
                ++position_;
                low = u'-';
            } else if (c == u'\\') {
                if (!escapedItem(low, set))
                    return false;
            } else {
                low = nextCodePoint();
            }
            first = false;
            if (low < 0)
                continue;
            if (!atEnd() && peek() == u'-' && position_ + 1 < pattern_.size() &&
                pattern_[position_ + 1] != u']') {
                ++position_;
                UChar32 high = -1;
                if (peek() == u'\\') {
                    if (!escapedItem(high, set) || high < 0)
                        return false;
                } else if (peek() == u'[' || peek() == u'-') {
                    return false;
                } else {
                    high = nextCodePoint();
                }
                if (high < low)
                    return false;
                set.add(low, high);
                if (!atEnd() && peek() == u'-' && position_ + 1 < pattern_.size() &&
                    pattern_[position_ + 1] != u']')
                    return false;
            } else {
                set.add(low);
            }
        }
        if (atEnd())
            return false;
        ++position_;
        allowed_.addAll(set);
        return true;
    }

    // Reads a quantifier if one follows; `minimum` is its lower bound (1 without one).
    bool quantifier(long& minimum) {
        if (atEnd())
            return true;
        const char16_t c = peek();
        if (c == u'*' || c == u'?') {
            minimum = 0;
            ++position_;
        } else if (c == u'+') {
            ++position_;
        } else if (c == u'{') {
            ++position_;
            long low = 0;
            bool digits = false;
            while (!atEnd() && peek() >= u'0' && peek() <= u'9') {
                low = std::min<long>(low * 10 + (peek() - u'0'), 1000000);
                digits = true;
                ++position_;
            }
            if (!digits || atEnd())
                return false;
            if (peek() == u',') {
                ++position_;
                while (!atEnd() && peek() >= u'0' && peek() <= u'9')
                    ++position_;
            }
            if (atEnd() || peek() != u'}')
                return false;
            ++position_;
            minimum = low;
        } else {
            return true;
        }
        if (!atEnd() && (peek() == u'?' || peek() == u'+'))
            ++position_;
        // A quantifier on a quantifier is not modelled.
        return atEnd() || (peek() != u'*' && peek() != u'+' && peek() != u'?' && peek() != u'{');
    }

    // The required code point least likely to be common in text: punctuation before letters and spaces.
    static UChar32 rarest(const std::vector<UChar32>& required) {
        const auto rank = [](UChar32 c) {
            if (u_isalnum(c) || u_isUWhiteSpace(c))
                return 3;
            if (c == u'.' || c == u',' || c == u'-' || c == u'_' || c == u'\'' || c == u'"')
                return 2;
            return 1;
        };
        UChar32 best = required.front();
        for (UChar32 c : required)
            if (rank(c) < rank(best))
                best = c;
        return best;
    }

    static const icu::UnicodeSet& digitSet() {
        static const icu::UnicodeSet set = frozen(u"[\\p{Nd}]");
        return set;
    }
    static const icu::UnicodeSet& whitespaceSet() {
        static const icu::UnicodeSet set = frozen(u"[\\p{White_Space}]");
        return set;
    }
    // ICU's \w, widened to every letter, mark, number and connector so that it is certainly covered.
    static const icu::UnicodeSet& wordSet() {
        static const icu::UnicodeSet set =
            frozen(u"[\\p{Alphabetic}\\p{L}\\p{M}\\p{N}\\p{Pc}\\p{Join_Control}\\u200c\\u200d]");
        return set;
    }
    static icu::UnicodeSet frozen(const char16_t* pattern) {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeSet set(icu::UnicodeString(pattern), status);
        if (U_FAILURE(status))
            set.clear().complement(); // everything: still sound
        set.freeze();
        return set;
    }

    std::u16string_view pattern_;
    std::size_t position_ = 0;
    icu::UnicodeSet allowed_;
};

} // namespace

std::optional<RegexPrefilter> RegexPrefilter::analyze(std::u16string_view pattern, std::uint32_t options) {
    // Case-insensitive matching folds whole strings ("ss" matches "ß"), which a set of code points does
    // not describe.
    if (options & RegexOptions::caseInsensitive)
        return std::nullopt;
    return PatternReader(pattern).read();
}

} // namespace VedeRirurCore
