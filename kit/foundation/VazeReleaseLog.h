#pragma once

#include "localization/VazeLanguage.h"
#include "platform/VazeBundle.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace VevoZov {

// One version step of one application in its release history: one JSON object per line of
// "release-log.jsonl". Every key is optional when decoding (absent or null gives the default below); a
// value of the wrong JSON type fails the whole record.
struct VazeReleaseLogRecord {
    QString timestamp;
    QString app;
    QString fromVersion = QStringLiteral("0.0.0");
    QString toVersion = QStringLiteral("1.0.0");
    std::int64_t fromBuild = 0;
    std::int64_t toBuild = 100;
    QString bumpKind = QStringLiteral("patch");
    QString section = QStringLiteral("Changed");
    QString summary;
    QStringList details;
    QMap<QString, QString> summaryI18n;     // "summary_i18n", by language code
    QMap<QString, QStringList> detailsI18n; // "details_i18n"
    QString gitCommit;

    // "<timestamp>-<app>-<toVersion>-<toBuild>".
    QString id() const;
    // The first 10 characters of the timestamp (its date when written in ISO 8601), or all of a shorter one.
    QString shortDate() const;
    // The language's text; then Portuguese (Portugal) and Chinese (Traditional) take pt-BR and zh-Hans; then
    // English; then `summary`. Empty texts and lists count as missing.
    QString localizedSummary(VazeLanguage language) const;
    QStringList localizedDetails(VazeLanguage language) const;

    // All thirteen keys, in field order except "gitCommit", which follows "details".
    QByteArray toJson() const;
    // One JSON object, white space around it allowed; nothing when it does not decode.
    static std::optional<VazeReleaseLogRecord> fromJson(QByteArrayView json);

    bool operator==(const VazeReleaseLogRecord&) const = default;
};

// Reads release logs. Never fails: what cannot be read gives fewer records or none, without a report.
namespace VazeReleaseLogReader {

// The records of a release log's text, newest (last line) first; with `app`, only those whose application
// name equals it ignoring case. Lines end in LF, or CR LF; blank lines and lines that do not decode are
// skipped. Text that is not UTF-8 gives nothing.
std::vector<VazeReleaseLogRecord> parse(QByteArrayView text, const std::optional<QString>& app);
// The same for one file; a missing or unreadable file gives nothing.
std::vector<VazeReleaseLogRecord> load(const QString& path, const std::optional<QString>& app);
// The bundle's "release-log.jsonl"; nothing when the bundle has none.
std::vector<VazeReleaseLogRecord> loadBundled(const std::optional<QString>& app,
                                              const VazeBundle::Layout& bundle = VazeBundle::layout());

} // namespace VazeReleaseLogReader
} // namespace VevoZov
