/*
 * Resolves interface texts by language through one process-wide store. Each call first checks a
 * table of custom overrides loaded from one pack file. For languages other than en and tr, it then
 * checks the cached catalogs of the language and its fallback parent, loading a missing one from
 * the pack folders without holding the lock. A generation counter, raised whenever the cache is
 * emptied, keeps loads that began earlier out of the cache. One mutex guards the overrides, the
 * catalog cache, the registered folders and the fallback observer.
 */
#include "localization/VazeLocalizationStore.h"

#include "localization/VazeLanguageCatalog.h"
#include "localization/VazeLocalizationPack.h"
#include "platform/VazeApplicationSupport.h"
#include "platform/VazeBundle.h"

namespace VevoZov {

namespace {

QString nfc(const QString& text) {
    // Below U+0300 every text is already in NFC (no combining marks, no composable pairs): skip the copy.
    for (const QChar unit : text)
        if (unit.unicode() >= 0x0300)
            return text.normalized(QString::NormalizationForm_C);
    return text;
}

} // namespace

VazeLocalizationStore& VazeLocalizationStore::shared() {
    // Never destroyed: texts may still be looked up while the process exits.
    static auto* const store = new VazeLocalizationStore;
    return *store;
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

// Highest precedence first, as vazeLoadLanguageCatalog expects: registered folders with the newest
// first, the custom packs folder, the bundle's resources, the shared suite folder, then the
// development resources. Only the registered list is read under the lock; the rest is computed on
// each call.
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

// A cache hit returns at once; on a miss the generation is taken under the lock so that load can
// tell whether the cache was emptied meanwhile.
std::shared_ptr<const LoadedLanguageCatalog> VazeLocalizationStore::catalog(VazeLanguage language) {
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        if (const auto& cached = loadedCatalogs_[language.index()])
            return cached;
        generation = generation_;
    }
    return load(language, generation);
}

std::shared_ptr<const LoadedLanguageCatalog> VazeLocalizationStore::load(VazeLanguage language,
                                                                         std::uint64_t generation) {
    // The disk is read without the lock; two threads missing together both load, and the later store wins.
    // A load that began before the cache was emptied is used once but not kept.
    auto loaded = vazeLoadLanguageCatalog(packSearchDirectories(), language.rawValue());
    std::lock_guard lock(mutex_);
    if (generation == generation_)
        loadedCatalogs_[language.index()] = loaded;
    return loaded;
}

// Returns en unchanged, without normalising, for English and as the last fallback; texts from the
// overrides and catalogs come back NFC-normalised.
QString VazeLocalizationStore::resolve(const std::optional<QString>& key, const QString& en,
                                       const QString& tr, VazeLanguage language) {
    const QString english = nfc(en);
    const std::optional<QString> normalisedKey = key ? std::optional<QString>(nfc(*key)) : std::nullopt;
    const std::optional<VazeLanguage> parent = language.fallbackParent();
    std::shared_ptr<const LoadedLanguageCatalog> own;
    std::shared_ptr<const LoadedLanguageCatalog> inherited;
    std::shared_ptr<const FallbackObserver> observer;
    std::uint64_t generation = 0;
    // One pass under the lock: the overrides, then the cached catalogs of the language and its parent.
    {
        std::lock_guard lock(mutex_);
        // Overrides come before the en and tr shortcuts below, so a custom pack changes texts in
        // those languages too; the key is tried before the English text.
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
        // en and tr never use catalogs, so nothing is snapshotted for them.
        if (language != VazeLanguage::en && language != VazeLanguage::tr) {
            own = loadedCatalogs_[language.index()];
            if (parent)
                inherited = loadedCatalogs_[parent->index()];
            generation = generation_;
            observer = fallbackObserver_;
        }
    }
    if (language == VazeLanguage::en)
        return en;
    // tr falls back to the English text when no tr text was given.
    if (language == VazeLanguage::tr)
        return tr.isEmpty() ? en : tr;
    // A catalog missing from the snapshot is loaded with the generation taken above, so a reload
    // in between keeps the result out of the cache.
    if (!own)
        own = load(language, generation);
    if (auto translated = own->lookup(normalisedKey, english))
        return *translated;
    if (parent) {
        if (!inherited)
            inherited = load(*parent, generation);
        if (auto translated = inherited->lookup(normalisedKey, english))
            return *translated;
    }
    // The observer runs after the lock is released and receives the English text as passed in, not
    // normalised.
    if (observer)
        (*observer)(en, language);
    return en;
}

void VazeLocalizationStore::setFallbackObserver(FallbackObserver observer) {
    // An empty function removes the observer; the old one ends up in shared, which is declared
    // before the lock and so is freed after it.
    auto shared = observer ? std::make_shared<const FallbackObserver>(std::move(observer)) : nullptr;
    std::lock_guard lock(mutex_);
    fallbackObserver_.swap(shared);
}

QString VazeLocalizationStore::string(const QString& key, const QString& en, const QString& tr,
                                      VazeLanguage language) {
    return resolve(key, en, tr, language);
}

// Fills the cache so a later resolve finds the catalog without reading the disk; en and tr have no
// catalog to load.
void VazeLocalizationStore::preloadIfNeeded(VazeLanguage language) {
    if (language == VazeLanguage::en || language == VazeLanguage::tr)
        return;
    catalog(language);
}

void VazeLocalizationStore::loadJSONPack(const QString& path) {
    const QJsonObject object = vazeReadPackObject(path);
    QMap<QString, QString> texts;
    // Here the flat form is tried first, unlike the loader, and a pack-form file gives only its
    // strings, dropping its templates. An empty object decodes as an empty flat pack and so leaves
    // no overrides.
    if (auto flat = vazeDecodeFlatPack(object)) {
        texts = std::move(*flat);
    } else if (auto pack = VazeLocalizationPack::decode(object)) {
        texts = std::move(pack->strings);
    } else {
        throw VazeLocalizationError(
            VazeLocalizationError::Kind::decoding,
            QStringLiteral("%1 is neither a flat pack nor a language pack").arg(path));
    }
    // Read, decoding and length errors all throw before the lock is taken, leaving the current
    // overrides in place.
    vazeCheckTranslationLengths(texts);
    QHash<QString, QString> overrides;
    overrides.reserve(texts.size());
    // Entries with empty texts are kept here but skipped by resolve.
    for (auto it = texts.begin(); it != texts.end(); ++it)
        overrides.insert(nfc(it.key()), nfc(it.value()));
    // The new table replaces the old one whole; the old one, now in overrides, is freed after the
    // lock is released.
    std::lock_guard lock(mutex_);
    customOverrides_.swap(overrides);
}

void VazeLocalizationStore::clearCustomPack() {
    std::lock_guard lock(mutex_);
    customOverrides_.clear();
}

void VazeLocalizationStore::reloadCatalogs() {
    // Swapping into a local frees the catalogs after the lock is released; the generation bump
    // stops loads already under way from storing into the emptied cache.
    decltype(loadedCatalogs_) dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(loadedCatalogs_);
    ++generation_;
}

// Prepending gives the most recently registered folder the highest precedence; a duplicate keeps
// its place, yet the cache is emptied either way.
void VazeLocalizationStore::registerSearchDirectory(const QString& directory) {
    decltype(loadedCatalogs_) dropped;
    std::lock_guard lock(mutex_);
    if (!extraSearchDirectories_.contains(directory))
        extraSearchDirectories_.prepend(directory);
    dropped.swap(loadedCatalogs_);
    ++generation_;
}

// Takes the key after the texts and hands everything to the shared store's resolve.
QString vazeText(const QString& en, const QString& tr, const std::optional<QString>& key,
                 VazeLanguage language) {
    return VazeLocalizationStore::shared().resolve(key, en, tr, language);
}

} // namespace VevoZov
