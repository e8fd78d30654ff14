#pragma once

#include "localization/VazeLanguageCatalog.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/VazeOwnFile.h"

namespace VevoZov {

// Why a pack file could not be used.
class VazeLocalizationError : public std::runtime_error {
public:
    enum class Kind {
        fileRead,
        decompression,
        decoding
    };
    VazeLocalizationError(Kind kind, const QString& message, std::optional<VazeFileRefusal> refusal = {});
    Kind kind() const { return kind_; }
    // Where the rule of ownership refused the file or its folder: why.
    const std::optional<VazeFileRefusal>& refusal() const { return refusal_; }

private:
    Kind kind_;
    std::optional<VazeFileRefusal> refusal_;
};

// The largest pack file (and decompressed pack) read: the biggest shipped pack is a few hundred kilobytes.
inline constexpr qsizetype vazeLanguagePackFileLimit = 16 * 1024 * 1024;
// The longest translation a pack may hold: a text of the interface, never a document.
inline constexpr qsizetype vazeTranslationLengthLimit = 4096;

// The pack form of a language pack file. Every key is optional; a key present with a value of the wrong
// type makes the file fail to decode in this form (null counts as absent); other keys are ignored.
struct VazeLocalizationPack {
    QString code;
    QString nativeName;
    QString englishName;
    bool isRTL = false;
    QMap<QString, QString> strings;
    QMap<QString, QString> templates;

    bool operator==(const VazeLocalizationPack&) const = default;

    static std::optional<VazeLocalizationPack> decode(const QJsonObject& object);
    // Compact JSON with all six keys.
    QByteArray encode() const;
};

// A flat pack: one object of text to text; nothing when any value is not a text.
std::optional<QMap<QString, QString>> vazeDecodeFlatPack(const QJsonObject& object);

// The JSON object in a pack file, LZFSE-decompressed first when the file's extension (after the last full
// stop, any case) is "lzfse". The file is opened without following a link or waiting on a FIFO, must be a
// regular file of this user's (or the system's) and at most vazeLanguagePackFileLimit bytes, checked before
// reading. Throws VazeLocalizationError: fileRead, decompression or decoding.
QJsonObject vazeReadPackObject(const QString& path);
// The same for bytes already in memory.
QJsonObject vazeParsePackData(const QByteArray& data, bool compressed);

// Throws VazeLocalizationError (decoding) when a translation is longer than vazeTranslationLengthLimit.
void vazeCheckTranslationLengths(const QMap<QString, QString>& texts);

// One pack file's catalog on its own, as the loader reads it; empty when the bytes are no usable pack.
std::shared_ptr<const LoadedLanguageCatalog> vazeCatalogFromPackData(const QByteArray& data, bool compressed);

// Merges a language's pack files from the folders (highest precedence first) into one catalog; files that
// cannot be read or decoded, or hold a translation over the limit, are passed over with a log line (and a
// call of the refusal observer where the rule of ownership refused one). Keys and texts are NFC-normalised.
std::shared_ptr<const LoadedLanguageCatalog> vazeLoadLanguageCatalog(const QStringList& folders,
                                                                     const QString& code);

// Called, on the thread that loads, with each pack file the rule of ownership refuses (nothing: no one).
using VazePackRefusalObserver = std::function<void(const QString& path, const VazeFileRefusal& refusal)>;
void vazeSetPackRefusalObserver(VazePackRefusalObserver observer);

} // namespace VevoZov
