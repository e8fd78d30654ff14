/*
 * Matches English UI texts against a language's translation catalog. The catalog first tries exact
 * entries by key, then by the English text. After that it tries templates such as "Open {0}",
 * which are compiled into literal pieces and grouped into hash buckets keyed by their first or
 * last 2–3 characters. VazeCharacterText counts and cuts text by grapheme clusters, so a literal
 * never matches half of a character. A matching template captures views of the English values and
 * hands them to vazeSubstitutePlaceholders with the translated pattern.
 */
#include "localization/VazeLanguageCatalog.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace VevoZov {

namespace {

// Views the QString's UTF-16 storage as a std::u16string_view without copying. Bucket keys are
// built from it, and lookups pass it straight to the transparent hash, so the view must not
// outlive the text.
std::u16string_view u16(QStringView text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

QString placeholder(std::size_t number) {
    return QLatin1Char('{') + QString::number(number) + QLatin1Char('}');
}

} // namespace

VazeCharacterText::VazeCharacterText(QStringView text) : text_(text), simple_(true) {
    // Below U+0300 no code unit extends a cluster; only CR LF pairs up.
    for (const QChar unit : text) {
        if (unit.unicode() >= 0x0300 || unit.unicode() == u'\r') {
            simple_ = false;
            break;
        }
    }
    if (simple_)
        return;
    // toNextBoundary returns -1 once it passes the end, which ends the loop. The end is appended
    // if the finder did not report it, so boundaries_ runs from 0 to text.size() with one more
    // entry than there are characters.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    boundaries_.push_back(0);
    for (qsizetype next = finder.toNextBoundary(); next > 0; next = finder.toNextBoundary())
        boundaries_.push_back(next);
    if (boundaries_.back() != text.size())
        boundaries_.push_back(text.size());
}

std::size_t VazeCharacterText::characterCount() const {
    return simple_ ? static_cast<std::size_t>(text_.size()) : boundaries_.size() - 1;
}

bool VazeCharacterText::isBoundary(qsizetype codeUnit) const {
    if (codeUnit < 0 || codeUnit > text_.size())
        return false;
    if (simple_)
        return true;
    // boundaries_ is ascending, so a binary search tells whether a code unit starts a character.
    return std::binary_search(boundaries_.begin(), boundaries_.end(), codeUnit);
}

qsizetype VazeCharacterText::prefixLength(std::size_t count) const {
    if (simple_)
        return static_cast<qsizetype>(std::min<std::size_t>(count, text_.size()));
    // Take "e" plus U+0301 followed by "ab": boundaries_ is {0,2,3,4}, so prefixLength(2) is
    // boundaries_[2] = 3 code units. A count past the character count clamps to the last entry,
    // the whole length.
    return boundaries_[std::min(count, boundaries_.size() - 1)];
}

qsizetype VazeCharacterText::suffixLength(std::size_t count) const {
    if (simple_)
        return static_cast<qsizetype>(std::min<std::size_t>(count, text_.size()));
    const std::size_t total = boundaries_.size() - 1;
    // Counts back from the end. With boundaries {0,2,3,4} (total 3), suffixLength(2) is 4 -
    // boundaries_[1] = 2.
    return text_.size() - boundaries_[total - std::min(count, total)];
}

std::optional<CompiledTemplate> CompiledTemplate::compile(const QString& source, const QString& target) {
    CompiledTemplate compiled;
    qsizetype position = 0;
    // Placeholders are searched in rising number, each one after the previous match, and the scan
    // stops at the first number not found. sourceLiterals thus gets placeholderCount + 1 entries:
    // "Open {0} in {1}" gives "Open ", " in ", "" with weight 9.
    for (std::size_t n = 0;; ++n) {
        const QString marker = placeholder(n);
        const qsizetype found = source.indexOf(marker, position);
        if (found < 0)
            break;
        compiled.sourceLiterals.push_back(source.mid(position, found - position));
        position = found + marker.size();
        compiled.placeholderCount = n + 1;
    }
    if (compiled.placeholderCount == 0)
        return std::nullopt;
    compiled.sourceLiterals.push_back(source.mid(position));
    for (const QString& literal : compiled.sourceLiterals)
        compiled.literalWeight += VazeCharacterText(literal).characterCount();
    // Requiring two fixed characters keeps patterns like "{0}" or "{0}:" out of the catalog.
    if (compiled.literalWeight < 2)
        return std::nullopt;
    compiled.firstLiteralCharacters = VazeCharacterText(compiled.sourceLiterals.front()).characterCount();
    compiled.lastLiteralCharacters = VazeCharacterText(compiled.sourceLiterals.back()).characterCount();
    compiled.targetTemplate = target;
    return compiled;
}

std::optional<QString> CompiledTemplate::apply(const VazeCharacterText& english) const {
    const QStringView text = english.text();
    // Each value needs at least one character, so a text with fewer characters than the fixed text
    // cannot fit; this rejects it before any search.
    if (english.characterCount() < literalWeight)
        return std::nullopt;
    const QString& first = sourceLiterals.front();
    const QString& last = sourceLiterals.back();
    // The fixed start and end must cover whole characters. A start literal "e" does not match "e"
    // followed by a combining accent.
    if (!first.isEmpty() && !(text.startsWith(first) && english.isBoundary(first.size())))
        return std::nullopt;
    if (!last.isEmpty() && !(text.endsWith(last) && english.isBoundary(text.size() - last.size())))
        return std::nullopt;
    const qsizetype middleStart = first.size();
    const qsizetype middleEnd = text.size() - last.size();
    // The start and end literals overlap in the text, as with "ab{0}ba" against "aba".
    if (middleEnd < middleStart)
        return std::nullopt;

    std::vector<QStringView> values;
    values.reserve(placeholderCount);
    // Interior literals are searched only before the end literal, so they cannot match inside it.
    const QStringView middle = text.left(middleEnd);
    qsizetype cursor = middleStart;
    // Trace "Copy {0} to {1}" on "Copy a to b to c". middleStart is 5, and " to " is first found
    // at 6, giving "a". The cursor moves to 10, and the last value is "b to c". The leftmost match
    // is taken, so earlier values are as short as possible.
    for (std::size_t i = 1; i + 1 < sourceLiterals.size(); ++i) {
        const QString& piece = sourceLiterals[i];
        // Adjacent placeholders such as "{0}{1}" have no text to split on, so such patterns never
        // match.
        if (piece.isEmpty())
            return std::nullopt;
        // The first occurrence that starts and ends on character boundaries.
        qsizetype found = middle.indexOf(piece, cursor);
        while (found >= 0 && !(english.isBoundary(found) && english.isBoundary(found + piece.size())))
            found = middle.indexOf(piece, found + 1);
        // A match right at the cursor would leave a value empty, and the text is rejected.
        if (found < 0 || found == cursor)
            return std::nullopt;
        values.push_back(text.mid(cursor, found - cursor));
        cursor = found + piece.size();
    }
    // The last value must be non-empty as well.
    if (cursor >= middleEnd)
        return std::nullopt;
    values.push_back(text.mid(cursor, middleEnd - cursor));
    // The values are views into english's text and are used before returning.
    return vazeSubstitutePlaceholders(targetTemplate, values);
}

QString vazeSubstitutePlaceholders(QStringView pattern, const std::vector<QStringView>& values) {
    QString result;
    result.reserve(pattern.size() + 16);
    qsizetype copied = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != u'{')
            continue;
        // "{j}" with j written in plain decimal, as the placeholder texts are ("{01}" is not "{1}").
        qsizetype end = i + 1;
        std::size_t number = 0;
        // At most nine digits are read, which keeps number within size_t; a longer run stays as
        // text.
        while (end < pattern.size() && end - i <= 9 && pattern[end] >= u'0' && pattern[end] <= u'9')
            number = number * 10 + static_cast<std::size_t>(pattern[end++].unicode() - u'0');
        const qsizetype digits = end - i - 1;
        if (digits == 0 || end >= pattern.size() || pattern[end] != u'}')
            continue;
        // A number with a leading zero, or one without a value, is copied unchanged: "{0} ({1})"
        // with the single value "a" gives "a ({1})".
        if ((digits > 1 && pattern[i + 1] == u'0') || number >= values.size())
            continue;
        // Text since the last substitution is copied in one piece. i then skips past "}", so an
        // inserted value is never rescanned.
        result.append(pattern.mid(copied, i - copied));
        result.append(values[number]);
        copied = end + 1;
        i = end;
    }
    result.append(pattern.mid(copied));
    return result;
}

LoadedLanguageCatalog::LoadedLanguageCatalog(QHash<QString, QString> exactTexts,
                                             const QHash<QString, QString>& templates)
    : strings(std::move(exactTexts)) {
    // A fixed order among templates of equal weight: appended in the order of their English patterns.
    QStringList sources = templates.keys();
    std::sort(sources.begin(), sources.end());
    for (const QString& source : sources) {
        const QString& target = templates[source];
        // An empty translation counts as none, and its pattern is dropped.
        if (target.isEmpty())
            continue;
        auto compiled = CompiledTemplate::compile(source, target);
        if (!compiled)
            continue;
        // A template goes into at most one bucket. If its start literal has at least 2 characters,
        // the key is up to its first 3 characters. Otherwise, if its end literal has at least 2,
        // the key is up to its last 3. A pattern like "{0} - {1}" has both ends empty and is
        // stored nowhere.
        if (compiled->firstLiteralCharacters >= 2) {
            const QString& first = compiled->sourceLiterals.front();
            const VazeCharacterText characters(first);
            const std::u16string key(u16(QStringView(first).left(characters.prefixLength(3))));
            byPrefix[key].push_back(std::move(*compiled));
        } else if (compiled->lastLiteralCharacters >= 2) {
            const QString& last = compiled->sourceLiterals.back();
            const VazeCharacterText characters(last);
            const std::u16string key(u16(QStringView(last).right(characters.suffixLength(3))));
            bySuffix[key].push_back(std::move(*compiled));
        }
    }
    // Patterns with more fixed text are tried first. The stable sort keeps the key order among
    // equal weights.
    for (Buckets* buckets : {&byPrefix, &bySuffix})
        for (auto& [key, bucket] : *buckets)
            std::stable_sort(bucket.begin(), bucket.end(),
                             [](const auto& a, const auto& b) { return a.literalWeight > b.literalWeight; });
}

std::shared_ptr<const LoadedLanguageCatalog> LoadedLanguageCatalog::empty() {
    // One shared instance, created on the first call.
    static const auto catalog = std::make_shared<const LoadedLanguageCatalog>();
    return catalog;
}

std::optional<QString> LoadedLanguageCatalog::applyBucket(const Buckets& buckets, QStringView bucketKey,
                                                          const VazeCharacterText& english) {
    const auto found = buckets.find(u16(bucketKey));
    if (found == buckets.end())
        return std::nullopt;
    for (const CompiledTemplate& compiled : found->second)
        if (auto translated = compiled.apply(english))
            return translated;
    return std::nullopt;
}

std::optional<QString> LoadedLanguageCatalog::lookup(const std::optional<QString>& key,
                                                     const QString& en) const {
    // Empty translations count as missing here too.
    if (!strings.isEmpty()) {
        if (key) {
            if (const auto found = strings.constFind(*key); found != strings.cend() && !found->isEmpty())
                return *found;
        }
        if (const auto found = strings.constFind(en); found != strings.cend() && !found->isEmpty())
            return *found;
    }
    if (byPrefix.empty() && bySuffix.empty())
        return std::nullopt;
    const VazeCharacterText english(en);
    // A fitting text has at least 2 fixed characters plus one per value, so texts of 2 or fewer
    // characters can match no template.
    if (english.characterCount() <= 2)
        return std::nullopt;
    const QStringView text(en);
    if (!byPrefix.empty()) {
        // Keys are 3 characters long, or 2 when the literal had exactly 2. So the text's first 3,
        // then first 2 characters are looked up, and prefix buckets come before suffix buckets.
        for (std::size_t length : {3u, 2u})
            if (auto translated = applyBucket(byPrefix, text.left(english.prefixLength(length)), english))
                return translated;
    }
    if (!bySuffix.empty()) {
        for (std::size_t length : {3u, 2u})
            if (auto translated = applyBucket(bySuffix, text.right(english.suffixLength(length)), english))
                return translated;
    }
    return std::nullopt;
}

} // namespace VevoZov
