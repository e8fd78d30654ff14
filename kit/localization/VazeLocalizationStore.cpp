#include "localization/VazeLocalizationStore.h"

#include "localization/VazeLanguageCatalog.h"
#include "localization/VazeLocalizationPack.h"
#include "platform/VazeApplicationSupport.h"
#include "platform/VazeBundle.h"

#include <QJsonDocument>

namespace VevoZov {

namespace {

QString nfc(const QString& text) {
    return text.normalized(QString::NormalizationForm_C);
}

} // namespace

VazeLocalizationStore& VazeLocalizationStore::shared() {
    static VazeLocalizationStore store;
    return store;
}

VazeLocalizationStore::VazeLocalizationStore(QStringList searchDirectories)
    : extraSearchDirectories_(std::move(searchDirectories)) {}

VazeLocalizationStore::~VazeLocalizationStore() = default;

QString VazeLocalizationStore::sharedSuiteLocalizationsDirectory() {
    return vazeMakerSupportDirectory() + QStringLiteral("/Localizations");
}

QString VazeLocalizationStore::customLanguagePacksDirectory() {
    return sharedSuiteLocalizationsDirectory() + QStringLiteral("/Custom");
}

QStringList VazeLocalizationStore::packSearchDirectories() {
    QStringList folders;
    {
        std::lock_guard lock(mutex_);
        folders = extraSearchDirectories_;
    }
    folders << customLanguagePacksDirectory();
    const VazeBundle::Layout bundle = VazeBundle::layout();
    if (bundle.resourceDirectory)
        folders << *bundle.resourceDirectory + QStringLiteral("/Localizations");
    folders << sharedSuiteLocalizationsDirectory();
    if (bundle.developmentResourceDirectory)
        folders << *bundle.developmentResourceDirectory + QStringLiteral("/Localizations");
    return folders;
}

std::shared_ptr<const LoadedLanguageCatalog> VazeLocalizationStore::catalog(VazeLanguage language) {
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        if (const auto& cached = loadedCatalogs_[language.index()])
            return cached;
        generation = generation_;
    }
    // The disk is read without the lock; two threads missing together both load, and the later store wins.
    auto loaded = vazeLoadLanguageCatalog(packSearchDirectories(), language.rawValue());
    {
        std::lock_guard lock(mutex_);
        if (generation == generation_)
            loadedCatalogs_[language.index()] = loaded;
    }
    return loaded;
}

QString VazeLocalizationStore::resolve(const std::optional<QString>& key, const QString& en,
                                       const QString& tr, VazeLanguage language) {
    const QString english = nfc(en);
    const std::optional<QString> normalisedKey = key ? std::optional<QString>(nfc(*key)) : std::nullopt;
    {
        std::lock_guard lock(mutex_);
        if (!customOverrides_.isEmpty()) {
            if (normalisedKey) {
                if (const auto found = customOverrides_.constFind(*normalisedKey);
                    found != customOverrides_.cend() && !found->isEmpty())
                    return *found;
            }
            if (const auto found = customOverrides_.constFind(english);
                found != customOverrides_.cend() && !found->isEmpty())
                return *found;
        }
    }
    if (language == VazeLanguage::en)
        return en;
    if (language == VazeLanguage::tr)
        return tr.isEmpty() ? en : tr;
    if (auto translated = catalog(language)->lookup(normalisedKey, english))
        return *translated;
    if (const auto parent = language.fallbackParent())
        if (auto translated = catalog(*parent)->lookup(normalisedKey, english))
            return *translated;
    return en;
}

QString VazeLocalizationStore::string(const QString& key, const QString& en, const QString& tr,
                                      VazeLanguage language) {
    return resolve(key, en, tr, language);
}

void VazeLocalizationStore::preloadIfNeeded(VazeLanguage language) {
    if (language == VazeLanguage::en || language == VazeLanguage::tr)
        return;
    catalog(language);
}

void VazeLocalizationStore::loadJSONPack(const QString& path) {
    const QByteArray data = vazeReadPackFile(path);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw VazeLocalizationError(
            VazeLocalizationError::Kind::decoding,
            QStringLiteral("%1 is not a JSON object: %2").arg(path, error.errorString()));
    QMap<QString, QString> texts;
    if (auto flat = vazeDecodeFlatPack(document.object())) {
        texts = std::move(*flat);
    } else if (auto pack = VazeLocalizationPack::decode(document.object())) {
        texts = std::move(pack->strings);
    } else {
        throw VazeLocalizationError(
            VazeLocalizationError::Kind::decoding,
            QStringLiteral("%1 is neither a flat pack nor a language pack").arg(path));
    }
    QHash<QString, QString> overrides;
    overrides.reserve(texts.size());
    for (auto it = texts.begin(); it != texts.end(); ++it)
        overrides.insert(nfc(it.key()), nfc(it.value()));
    std::lock_guard lock(mutex_);
    customOverrides_ = std::move(overrides);
}

void VazeLocalizationStore::clearCustomPack() {
    std::lock_guard lock(mutex_);
    customOverrides_.clear();
}

void VazeLocalizationStore::reloadCatalogs() {
    std::lock_guard lock(mutex_);
    loadedCatalogs_ = {};
    ++generation_;
}

void VazeLocalizationStore::registerSearchDirectory(const QString& directory) {
    std::lock_guard lock(mutex_);
    if (!extraSearchDirectories_.contains(directory))
        extraSearchDirectories_.prepend(directory);
    loadedCatalogs_ = {};
    ++generation_;
}

QString vazeText(const QString& en, const QString& tr, const std::optional<QString>& key,
                 VazeLanguage language) {
    return VazeLocalizationStore::shared().resolve(key, en, tr, language);
}

} // namespace VevoZov
