/*
 * Turns release-log records into one line of JSON and back, and reads a whole log into records.
 * fromJson parses with QJsonDocument and runs each key through a small decoder. The decoder leaves
 * an absent or null key at the struct's default and fails the record on a wrong type. toJson
 * writes bytes directly through appendKey, appendTextList and appendMap in a fixed key order. The
 * reader checks the text is UTF-8, splits it at LF, decodes each line through fromJson, filters by
 * application name and returns records newest first. The localized summary and details come from
 * the localized helper.
 */
#include "foundation/VazeReleaseLog.h"

#include "foundation/VazeJSONText.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringDecoder>
#include <QTextBoundaryFinder>

namespace VevoZov {

namespace {

// Each decoder answers false when the key holds a value of another type; absent and null keep the default.
bool decodeText(const QJsonObject& object, QLatin1StringView key, QString& field) {
    // A missing key gives an undefined value, so absence and JSON null both leave the field as the
    // struct set it.
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    field = value.toString();
    return true;
}

bool decodeInteger(const QJsonObject& object, QLatin1StringView key, std::int64_t& field) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isDouble())
        return false;
    // toInteger returns the given 0 when the number is not a whole value that fits in qint64. So
    // 2.5 gives 0, and because 2.5 is not 0.0 the next check rejects it, while a literal 0 passes.
    const qint64 integer = value.toInteger(0);
    if (integer == 0 && value.toDouble() != 0.0)
        return false; // a fraction, or out of range
    field = integer;
    return true;
}

// Used for "details" and for each value of "details_i18n". One non-string element fails the whole
// list; an empty array gives an empty list.
std::optional<QStringList> textList(const QJsonValue& value) {
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue& item : value.toArray()) {
        if (!item.isString())
            return std::nullopt;
        list << item.toString();
    }
    return list;
}

bool decodeTextList(const QJsonObject& object, QLatin1StringView key, QStringList& field) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    const auto list = textList(value);
    if (!list)
        return false;
    field = *list;
    return true;
}

// Every entry is converted before the field is assigned, so a single bad value fails the key
// without a partly filled map.
template <typename Value, typename Convert>
bool decodeMap(const QJsonObject& object, QLatin1StringView key, QMap<QString, Value>& field,
               Convert convert) {
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isObject())
        return false;
    QMap<QString, Value> map;
    const QJsonObject entries = value.toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        std::optional<Value> converted = convert(it.value());
        if (!converted)
            return false;
        map.insert(it.key(), *converted);
    }
    field = std::move(map);
    return true;
}

// The comma rule depends on `out` starting as "{": a size of 1 means no key is written yet. Nested
// lists and maps place their own commas, so this is only for top-level keys.
void appendKey(QByteArray& out, const char* key) {
    if (out.size() > 1)
        out += ',';
    out += '"';
    out += key;
    out += "\":";
}

// An empty list writes "[]"; each element is escaped by vazeAppendJSONString.
void appendTextList(QByteArray& out, const QStringList& list) {
    out += '[';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            out += ',';
        vazeAppendJSONString(out, list[i]);
    }
    out += ']';
}

// Keys in sorted order, so that equal records encode alike.
template <typename Value, typename Write>
void appendMap(QByteArray& out, const QMap<QString, Value>& map, Write write) {
    out += '{';
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (it != map.begin())
            out += ',';
        vazeAppendJSONString(out, it.key());
        out += ':';
        write(out, it.value());
    }
    out += '}';
}

// The language's own entry, then the regional parent (pt-PT → pt-BR, zh-Hant → zh-Hans), then English.
template <typename Value>
std::optional<Value> localized(const QMap<QString, Value>& map, VazeLanguage language) {
    // For pt-PT the codes tried are pt-PT, pt-BR, then English. For English itself the English
    // code appears twice, which only repeats one lookup. Empty entries are skipped, so {"de": "",
    // "en": "Fix"} gives "Fix" for German.
    std::vector<QString> codes{language.rawValue()};
    if (language == VazeLanguage::ptPT || language == VazeLanguage::zhHant)
        codes.push_back(language.fallbackParent()->rawValue());
    codes.push_back(VazeLanguage(VazeLanguage::en).rawValue());
    for (const QString& code : codes) {
        const auto found = map.constFind(code);
        if (found != map.constEnd() && !found->isEmpty())
            return *found;
    }
    return std::nullopt;
}

} // namespace

// For app "Foo", toVersion "1.2.0" and toBuild 120, this gives "<timestamp>-Foo-1.2.0-120".
QString VazeReleaseLogRecord::id() const {
    return timestamp + u'-' + app + u'-' + toVersion + u'-' + QString::number(toBuild);
}

// Counts grapheme clusters, not QChar units, so a surrogate pair or combining sequence is never
// cut. If fewer than 10 boundaries follow the start, toNextBoundary returns -1 and the whole
// timestamp is returned. For 25 ASCII characters the position after ten steps is 10.
QString VazeReleaseLogRecord::shortDate() const {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, timestamp);
    for (int characters = 0; characters < 10; ++characters)
        if (finder.toNextBoundary() < 0)
            return timestamp;
    return timestamp.left(finder.position());
}

// value_or falls back to the plain `summary` field, which may itself be empty.
QString VazeReleaseLogRecord::localizedSummary(VazeLanguage language) const {
    return localized(summaryI18n, language).value_or(summary);
}

QStringList VazeReleaseLogRecord::localizedDetails(VazeLanguage language) const {
    return localized(detailsI18n, language).value_or(details);
}

// Writes every key, defaults included, with no white space and no trailing newline.
QByteArray VazeReleaseLogRecord::toJson() const {
    QByteArray out = "{";
    const std::pair<const char*, const QString*> leadingTexts[] = {
        {"timestamp", &timestamp}, {"app", &app}, {"fromVersion", &fromVersion}, {"toVersion", &toVersion}};
    for (const auto& [key, value] : leadingTexts) {
        appendKey(out, key);
        vazeAppendJSONString(out, *value);
    }
    appendKey(out, "fromBuild");
    // The cast selects QByteArray::number's 64-bit overload.
    out += QByteArray::number(static_cast<qlonglong>(fromBuild));
    appendKey(out, "toBuild");
    out += QByteArray::number(static_cast<qlonglong>(toBuild));
    const std::pair<const char*, const QString*> middleTexts[] = {
        {"bumpKind", &bumpKind}, {"section", &section}, {"summary", &summary}};
    for (const auto& [key, value] : middleTexts) {
        appendKey(out, key);
        vazeAppendJSONString(out, *value);
    }
    appendKey(out, "details");
    appendTextList(out, details);
    appendKey(out, "gitCommit");
    vazeAppendJSONString(out, gitCommit);
    appendKey(out, "summary_i18n");
    // The lambda gives vazeAppendJSONString the (out, value) shape that appendMap calls;
    // appendTextList already has that shape.
    appendMap(out, summaryI18n, [](QByteArray& to, const QString& text) { vazeAppendJSONString(to, text); });
    appendKey(out, "details_i18n");
    appendMap(out, detailsI18n, appendTextList);
    out += '}';
    return out;
}

std::optional<VazeReleaseLogRecord> VazeReleaseLogRecord::fromJson(QByteArrayView json) {
    QJsonParseError error{};
    // A document that parses but is an array or scalar is rejected by the isObject check below.
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    VazeReleaseLogRecord record;
    // The && chain stops at the first key that fails, and the partly filled record is then
    // discarded.
    const bool decoded =
        decodeText(object, QLatin1StringView("timestamp"), record.timestamp) &&
        decodeText(object, QLatin1StringView("app"), record.app) &&
        decodeText(object, QLatin1StringView("fromVersion"), record.fromVersion) &&
        decodeText(object, QLatin1StringView("toVersion"), record.toVersion) &&
        decodeInteger(object, QLatin1StringView("fromBuild"), record.fromBuild) &&
        decodeInteger(object, QLatin1StringView("toBuild"), record.toBuild) &&
        decodeText(object, QLatin1StringView("bumpKind"), record.bumpKind) &&
        decodeText(object, QLatin1StringView("section"), record.section) &&
        decodeText(object, QLatin1StringView("summary"), record.summary) &&
        decodeTextList(object, QLatin1StringView("details"), record.details) &&
        decodeMap(object, QLatin1StringView("summary_i18n"), record.summaryI18n,
                  [](const QJsonValue& v) {
                      // Returning an optional lets decodeMap reject a non-string value and fail
                      // the record.
                      return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
                  }) &&
        decodeMap(object, QLatin1StringView("details_i18n"), record.detailsI18n, textList) &&
        decodeText(object, QLatin1StringView("gitCommit"), record.gitCommit);
    if (!decoded)
        return std::nullopt;
    return record;
}

namespace VazeReleaseLogReader {

std::vector<VazeReleaseLogRecord> parse(QByteArrayView text, const std::optional<QString>& app) {
    std::vector<VazeReleaseLogRecord> records;
    if (text.isEmpty())
        return records;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(text); // converted only to learn whether it is UTF-8
    // One invalid byte anywhere empties the whole result, not only the line it is on.
    if (utf8.hasError())
        return records;
    // Lowercased once here; each record's app is lowercased the same way, so "Foo" matches "FOO".
    const std::optional<QString> wanted = app ? std::optional<QString>(app->toLower()) : std::nullopt;
    qsizetype start = 0;
    // For "a\nb" the first pass takes "a" and sets start to 2. The second finds no LF, takes "b"
    // up to the end and sets start to 4, which ends the loop. A final trailing LF yields no extra
    // empty line.
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        // A file saved with CR LF endings keeps every record.
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        auto record = VazeReleaseLogRecord::fromJson(line);
        if (!record || (wanted && record->app.toLower() != *wanted))
            continue;
        records.push_back(std::move(*record));
    }
    // Lines are collected in file order, so reversing puts the file's last line first.
    std::reverse(records.begin(), records.end());
    return records;
}

std::vector<VazeReleaseLogRecord> load(const QString& path, const std::optional<QString>& app) {
    QFile file(path);
    // The isFile check turns a directory or missing path into an empty result before opening.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    return parse(file.readAll(), app);
}

std::vector<VazeReleaseLogRecord> loadBundled(const std::optional<QString>& app,
                                              const VazeBundle::Layout& bundle) {
    if (!bundle.resourceDirectory)
        return {};
    // The file name is joined to the resource folder with "/".
    return load(*bundle.resourceDirectory + QStringLiteral("/release-log.jsonl"), app);
}

} // namespace VazeReleaseLogReader
} // namespace VevoZov
