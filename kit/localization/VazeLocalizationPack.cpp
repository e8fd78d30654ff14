/*
 * Turns language pack files into merged translation catalogs. vazeLoadLanguageCatalog walks the
 * folders from lowest to highest precedence. For each folder, mergePackFile reads the first file
 * name that exists through vazeReadPackObject, which checks ownership and size, LZFSE-decompresses
 * where the extension asks for it, and parses the JSON. mergePackObject then checks text lengths
 * and merges the pack or flat form into shared string and template hashes, with later merges
 * replacing earlier keys. A failing file is caught and logged so loading goes on, and a
 * process-wide refusal observer behind its own mutex hears of files the ownership rule refused.
 */
#include "localization/VazeLocalizationPack.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonValue>

#include "platform/VazeLZFSE.h"
#include "platform/VazeOwnFile.h"

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace VevoZov {

namespace {

// A text-to-text object; nothing when any value is not a text.
std::optional<QMap<QString, QString>> textMap(const QJsonObject& object) {
    // An empty object yields an empty map, not nothing, so a flat pack of {} decodes successfully.
    QMap<QString, QString> map;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // One number, boolean, array, object or null value rejects the whole object, so the pack
        // form's top level, whose "strings" value is an object, always fails here.
        if (!it.value().isString())
            return std::nullopt;
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

// Empty texts are skipped so a blank entry in a nearer folder never hides a farther folder's
// translation; insert replaces an existing key, so the last file merged wins. Keys and texts are
// NFC-normalised so lookups match whatever composition the pack used.
void mergeNormalised(QHash<QString, QString>& into, const QMap<QString, QString>& from) {
    for (auto it = from.begin(); it != from.end(); ++it)
        if (!it.value().isEmpty())
            into.insert(it.key().normalized(QString::NormalizationForm_C),
                        it.value().normalized(QString::NormalizationForm_C));
}

// Merges one decoded pack: the pack form when it holds entries, else the flat form. False when neither
// form fits, so the folder's next file name is tried. Throws when a translation is over the limit: then
// nothing of the pack is merged.
bool mergePackObject(const QJsonObject& object, QHash<QString, QString>& strings,
                     QHash<QString, QString>& templates) {
    // The pack form is tried first. An object such as {"hello": "Hallo"} also decodes in pack
    // form, since none of its keys are known, but with both maps empty, so it falls through and is
    // merged as a flat pack of one string.
    if (const auto pack = VazeLocalizationPack::decode(object);
        pack && (!pack->strings.isEmpty() || !pack->templates.isEmpty())) {
        // Both maps are checked before either is merged, so a throw leaves strings and templates
        // untouched.
        vazeCheckTranslationLengths(pack->strings);
        vazeCheckTranslationLengths(pack->templates);
        mergeNormalised(strings, pack->strings);
        mergeNormalised(templates, pack->templates);
        return true;
    }
    // The flat form's texts only go into strings; it carries no templates.
    if (const auto flat = vazeDecodeFlatPack(object)) {
        vazeCheckTranslationLengths(*flat);
        mergeNormalised(strings, *flat);
        return true;
    }
    return false;
}

// Holds the current refusal observer; the shared_ptr lets a caller that copied it keep calling it
// after it is replaced.
struct RefusalObserver {
    std::mutex mutex;
    std::shared_ptr<const VazePackRefusalObserver> observer;
};

// A function-local static, built on first use whatever the order of static initialisation.
RefusalObserver& refusalObserver() {
    static RefusalObserver shared;
    return shared;
}

bool mergePackFile(const QString& path, QHash<QString, QString>& strings,
                   QHash<QString, QString>& templates) {
    // A missing file returns false without a log line, so the caller quietly tries the next
    // extension.
    if (!QFileInfo::exists(path))
        return false;
    try {
        // Any VazeLocalizationError, including an over-long translation thrown while merging,
        // skips this file and makes the caller try the next file name in the same folder.
        return mergePackObject(vazeReadPackObject(path), strings, templates);
    } catch (const VazeLocalizationError& error) {
        vazeLogFileRefusal(QStringLiteral("Language pack skipped: ") + QString::fromUtf8(error.what()));
        if (error.refusal()) {
            // The observer is copied under the lock and called after it is released, so an
            // observer that calls vazeSetPackRefusalObserver does not deadlock and a replacement
            // during the call does not destroy it.
            std::shared_ptr<const VazePackRefusalObserver> observer;
            {
                RefusalObserver& shared = refusalObserver();
                const std::lock_guard lock(shared.mutex);
                observer = shared.observer;
            }
            if (observer)
                (*observer)(path, *error.refusal());
        }
        return false;
    }
}

// Takes strings by value so the caller's hash can be moved in; when nothing was merged the shared
// empty catalog is returned rather than a new one.
std::shared_ptr<const LoadedLanguageCatalog> makeCatalog(QHash<QString, QString> strings,
                                                         const QHash<QString, QString>& templates) {
    if (strings.isEmpty() && templates.isEmpty())
        return LoadedLanguageCatalog::empty();
    return std::make_shared<const LoadedLanguageCatalog>(std::move(strings), templates);
}

} // namespace

// The message is kept as UTF-8 through toStdString, which is why mergePackFile decodes what() with
// fromUtf8.
VazeLocalizationError::VazeLocalizationError(Kind kind, const QString& message,
                                             std::optional<VazeFileRefusal> refusal)
    : std::runtime_error(message.toStdString()), kind_(kind), refusal_(std::move(refusal)) {}

void vazeSetPackRefusalObserver(VazePackRefusalObserver observer) {
    // An empty function clears the observer. The old one is swapped into the local shared_ptr,
    // which is declared before the lock and so is released after the lock is dropped.
    auto shared = observer ? std::make_shared<const VazePackRefusalObserver>(std::move(observer)) : nullptr;
    RefusalObserver& state = refusalObserver();
    const std::lock_guard lock(state.mutex);
    state.observer.swap(shared);
}

std::optional<VazeLocalizationPack> VazeLocalizationPack::decode(const QJsonObject& object) {
    VazeLocalizationPack pack;
    // Each pair ties a JSON key to the member it fills; an absent or null key keeps the empty
    // default, while a value of any other type rejects the whole object.
    for (auto [key, field] : {std::pair{"code", &pack.code}, std::pair{"nativeName", &pack.nativeName},
                              std::pair{"englishName", &pack.englishName}}) {
        const QJsonValue value = object.value(QLatin1StringView(key));
        if (value.isUndefined() || value.isNull())
            continue;
        if (!value.isString())
            return std::nullopt;
        *field = value.toString();
    }
    if (const QJsonValue value = object.value(QLatin1StringView("isRTL"));
        !value.isUndefined() && !value.isNull()) {
        if (!value.isBool())
            return std::nullopt;
        pack.isRTL = value.toBool();
    }
    // Both must be objects whose values are all texts; one wrong value rejects the pack form, and
    // since the flat form then fails as well, mergePackObject returns false.
    for (auto [key, field] : {std::pair{"strings", &pack.strings}, std::pair{"templates", &pack.templates}}) {
        const QJsonValue value = object.value(QLatin1StringView(key));
        if (value.isUndefined() || value.isNull())
            continue;
        if (!value.isObject())
            return std::nullopt;
        auto map = textMap(value.toObject());
        if (!map)
            return std::nullopt;
        *field = std::move(*map);
    }
    return pack;
}

// Empty names are written as empty strings and isRTL always as a boolean, so decode reads the
// output back into an equal pack.
QByteArray VazeLocalizationPack::encode() const {
    auto toObject = [](const QMap<QString, QString>& map) {
        QJsonObject object;
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), it.value());
        return object;
    };
    QJsonObject object;
    object.insert(QStringLiteral("code"), code);
    object.insert(QStringLiteral("nativeName"), nativeName);
    object.insert(QStringLiteral("englishName"), englishName);
    object.insert(QStringLiteral("isRTL"), isRTL);
    object.insert(QStringLiteral("strings"), toObject(strings));
    object.insert(QStringLiteral("templates"), toObject(templates));
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<QMap<QString, QString>> vazeDecodeFlatPack(const QJsonObject& object) {
    return textMap(object);
}

QJsonObject vazeParsePackData(const QByteArray& data, bool compressed) {
    // The limit is checked on the raw bytes before decompressing, and decompression is capped at
    // the same limit, so neither input nor output goes past 16 MiB.
    if (data.size() > vazeLanguagePackFileLimit)
        throw VazeLocalizationError(
            VazeLocalizationError::Kind::fileRead,
            QStringLiteral("The pack is larger than %1 bytes").arg(vazeLanguagePackFileLimit));
    std::optional<std::vector<std::uint8_t>> decompressed;
    QByteArray json = data;
    if (compressed) {
        decompressed =
            VazeLZFSE::decompress(std::span(reinterpret_cast<const std::uint8_t*>(data.constData()),
                                            static_cast<std::size_t>(data.size())),
                                  static_cast<std::size_t>(vazeLanguagePackFileLimit));
        if (!decompressed)
            throw VazeLocalizationError(VazeLocalizationError::Kind::decompression,
                                        QStringLiteral("The data is not a valid LZFSE stream"));
        // Parsed in place: the decompressed bytes outlive the parse.
        json = QByteArray::fromRawData(reinterpret_cast<const char*>(decompressed->data()),
                                       static_cast<qsizetype>(decompressed->size()));
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw VazeLocalizationError(
            VazeLocalizationError::Kind::decoding,
            QStringLiteral("The pack is not valid JSON: %1").arg(error.errorString()));
    // Text that parses but is not an object, such as an array or a bare string, is refused as
    // decoding rather than returned empty.
    if (!document.isObject())
        throw VazeLocalizationError(VazeLocalizationError::Kind::decoding,
                                    QStringLiteral("The pack is not a JSON object"));
    return document.object();
}

QJsonObject vazeReadPackObject(const QString& path) {
    // Pack folders are writable by other programs: a link, a FIFO, a device or a huge file is refused before
    // a byte is read.
    QString failure;
    // Filled only when the ownership rule caused the failure; an empty path means another cause,
    // and then no refusal is attached to the error.
    VazeFileRefusal refusal;
    const auto data = vazeReadOwnFile(path, vazeLanguagePackFileLimit,
                                      {.acceptSystemFiles = true, .refusal = &refusal}, &failure);
    if (!data)
        throw VazeLocalizationError(VazeLocalizationError::Kind::fileRead,
                                    QStringLiteral("Cannot read %1").arg(failure),
                                    refusal.path.isEmpty() ? std::nullopt : std::optional(refusal));
    // suffix() is the text after the last full stop, so "de.json.lzfse" counts as compressed and
    // "de.json" does not.
    const bool compressed = QFileInfo(path).suffix().compare(u"lzfse", Qt::CaseInsensitive) == 0;
    return vazeParsePackData(*data, compressed);
}

// Sizes are counted in UTF-16 code units and keys are held to the same limit as texts; one
// over-long entry fails the whole map.
void vazeCheckTranslationLengths(const QMap<QString, QString>& texts) {
    for (auto it = texts.begin(); it != texts.end(); ++it)
        if (it.value().size() > vazeTranslationLengthLimit || it.key().size() > vazeTranslationLengthLimit)
            throw VazeLocalizationError(VazeLocalizationError::Kind::decoding,
                                        QStringLiteral("The pack holds a text longer than %1 characters")
                                            .arg(vazeTranslationLengthLimit));
}

// Errors are swallowed and the merge result is ignored: bytes that fit neither form leave both
// hashes empty, which makeCatalog turns into the shared empty catalog.
std::shared_ptr<const LoadedLanguageCatalog> vazeCatalogFromPackData(const QByteArray& data,
                                                                     bool compressed) {
    QHash<QString, QString> strings;
    QHash<QString, QString> templates;
    try {
        mergePackObject(vazeParsePackData(data, compressed), strings, templates);
    } catch (const VazeLocalizationError&) {
    }
    return makeCatalog(std::move(strings), templates);
}

std::shared_ptr<const LoadedLanguageCatalog> vazeLoadLanguageCatalog(const QStringList& folders,
                                                                     const QString& code) {
    QHash<QString, QString> strings;
    QHash<QString, QString> templates;
    // From the lowest precedence to the highest, so nearer folders replace what farther ones gave.
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder) {
        // In each folder the compressed name is tried first and the first file that merges ends
        // the search. With folders {A, B}, B is merged first, then A, so a key present in both
        // ends with A's text.
        for (const QString& extension : {QStringLiteral("json.lzfse"), QStringLiteral("json")})
            if (mergePackFile(*folder + u'/' + code + u'.' + extension, strings, templates))
                break;
    }
    return makeCatalog(std::move(strings), templates);
}

} // namespace VevoZov
