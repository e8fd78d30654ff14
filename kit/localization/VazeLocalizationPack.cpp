#include "localization/VazeLocalizationPack.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonValue>

namespace VevoZov {

namespace {

// A text-to-text object; nothing when any value is not a text.
std::optional<QMap<QString, QString>> textMap(const QJsonObject& object) {
    QMap<QString, QString> map;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
        map.insert(it.key(), it.value().toString());
    }
    return map;
}

std::optional<QJsonObject> parseObject(const QByteArray& data) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

void mergeNormalised(QHash<QString, QString>& into, const QMap<QString, QString>& from) {
    for (auto it = from.begin(); it != from.end(); ++it)
        if (!it.value().isEmpty())
            into.insert(it.key().normalized(QString::NormalizationForm_C),
                        it.value().normalized(QString::NormalizationForm_C));
}

// Merges one file of a folder; false when the file cannot be used, so the next name is tried.
bool mergePackFile(const QString& path, QHash<QString, QString>& strings,
                   QHash<QString, QString>& templates) {
    if (!QFileInfo::exists(path))
        return false;
    QByteArray data;
    try {
        data = vazeReadPackFile(path);
    } catch (const VazeLocalizationError&) {
        return false;
    }
    const auto object = parseObject(data);
    if (!object)
        return false;
    if (const auto pack = VazeLocalizationPack::decode(*object);
        pack && (!pack->strings.isEmpty() || !pack->templates.isEmpty())) {
        mergeNormalised(strings, pack->strings);
        mergeNormalised(templates, pack->templates);
        return true;
    }
    if (const auto flat = vazeDecodeFlatPack(*object)) {
        mergeNormalised(strings, *flat);
        return true;
    }
    return false;
}

} // namespace

VazeLocalizationError::VazeLocalizationError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), kind_(kind) {}

std::optional<VazeLocalizationPack> VazeLocalizationPack::decode(const QJsonObject& object) {
    VazeLocalizationPack pack;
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

QByteArray vazeReadPackFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VazeLocalizationError(VazeLocalizationError::Kind::fileRead,
                                    QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw VazeLocalizationError(VazeLocalizationError::Kind::fileRead,
                                    QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    const qsizetype dot = path.lastIndexOf(u'.');
    const bool compressed = dot >= 0 && !path.mid(dot + 1).contains(u'/') &&
                            path.mid(dot + 1).compare(u"lzfse", Qt::CaseInsensitive) == 0;
    if (!compressed)
        return data;
    throw VazeLocalizationError(VazeLocalizationError::Kind::decompression,
                                QStringLiteral("Cannot decompress %1").arg(path));
}

std::shared_ptr<const LoadedLanguageCatalog> vazeLoadLanguageCatalog(const QStringList& folders,
                                                                     const QString& code) {
    QHash<QString, QString> strings;
    QHash<QString, QString> templates;
    // From the lowest precedence to the highest, so nearer folders replace what farther ones gave.
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder) {
        for (const QString& extension : {QStringLiteral("json.lzfse"), QStringLiteral("json")})
            if (mergePackFile(*folder + u'/' + code + u'.' + extension, strings, templates))
                break;
    }
    if (strings.isEmpty() && templates.isEmpty())
        return LoadedLanguageCatalog::empty();
    return std::make_shared<const LoadedLanguageCatalog>(std::move(strings), templates);
}

} // namespace VevoZov
