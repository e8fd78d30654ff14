#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace VevoZov {

// A text measured in user-perceived characters (extended grapheme clusters). Texts made only of code
// units below U+0300 other than CR have one character per code unit; others ask QTextBoundaryFinder.
class VazeCharacterText {
public:
    explicit VazeCharacterText(QStringView text);

    QStringView text() const { return text_; }
    std::size_t characterCount() const;
    bool isBoundary(qsizetype codeUnit) const;
    // The code-unit length of the first / last `count` characters (the whole text where it has fewer).
    qsizetype prefixLength(std::size_t count) const;
    qsizetype suffixLength(std::size_t count) const;

private:
    QStringView text_;
    bool simple_;
    std::vector<qsizetype> boundaries_; // every boundary, 0 and the end included, when not simple
};

// An English pattern with placeholders "{0}", "{1}", … compiled for matching concrete English sentences.
class CompiledTemplate {
public:
    // Nothing when the pattern has no "{0}" or its fixed text has fewer than 2 characters.
    static std::optional<CompiledTemplate> compile(const QString& source, const QString& target);
    // The translation of a concrete English text, or nothing when the text does not fit the pattern.
    std::optional<QString> apply(const VazeCharacterText& english) const;

    std::vector<QString> sourceLiterals;
    std::size_t placeholderCount = 0;
    QString targetTemplate;
    std::size_t literalWeight = 0;
    std::size_t firstLiteralCharacters = 0;
    std::size_t lastLiteralCharacters = 0;
};

// Substitutes every "{j}" of the pattern for j below the number of values, in one pass: a value that
// itself holds a placeholder text stays as it is.
QString vazeSubstitutePlaceholders(QStringView pattern, const std::vector<QStringView>& values);

struct VazeU16Hash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view text) const noexcept {
        return std::hash<std::u16string_view>{}(text);
    }
};

// One language's merged packs: exact texts and templates bucketed by the first or last 2–3 characters.
class LoadedLanguageCatalog {
public:
    using Buckets =
        std::unordered_map<std::u16string, std::vector<CompiledTemplate>, VazeU16Hash, std::equal_to<>>;

    // Keys and values are taken as they are; callers normalise them.
    LoadedLanguageCatalog(QHash<QString, QString> strings, const QHash<QString, QString>& templates);
    LoadedLanguageCatalog() = default;
    static std::shared_ptr<const LoadedLanguageCatalog> empty();

    std::optional<QString> lookup(const std::optional<QString>& key, const QString& en) const;
    bool isEmpty() const { return strings.isEmpty() && byPrefix.empty() && bySuffix.empty(); }

    QHash<QString, QString> strings;
    Buckets byPrefix;
    Buckets bySuffix;

private:
    static std::optional<QString> applyBucket(const Buckets& buckets, QStringView bucketKey,
                                              const VazeCharacterText& english);
};

} // namespace VevoZov
