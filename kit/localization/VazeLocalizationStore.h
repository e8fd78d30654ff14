#pragma once

#include "localization/VazeLanguage.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace VevoZov {

class LoadedLanguageCatalog;

// The state behind vazeText: custom overrides, the cache of loaded language catalogs and the extra pack
// folders. One lock guards all of it and is held only to read or replace a field or one entry — never
// while files are read, packs decoded or templates applied. Every member may be called from any thread.
class VazeLocalizationStore {
public:
    static VazeLocalizationStore& shared();

    // A store whose extra pack folders are the given ones, the first with the highest precedence.
    explicit VazeLocalizationStore(QStringList searchDirectories = {});
    ~VazeLocalizationStore();
    VazeLocalizationStore(const VazeLocalizationStore&) = delete;
    VazeLocalizationStore& operator=(const VazeLocalizationStore&) = delete;

    // The text to show: an override, else English or Turkish as written, else the language's packs (then
    // its fallback parent's), else English. Keys and texts compare after NFC normalisation.
    QString resolve(const std::optional<QString>& key, const QString& en, const QString& tr,
                    VazeLanguage language);
    QString string(const QString& key, const QString& en, const QString& tr, VazeLanguage language);

    // Called, outside the lock, with every English text shown in a language other than English and Turkish
    // because no pack had it: how a run finds texts the shipped packs miss. Empty to stop.
    using FallbackObserver = std::function<void(const QString& english, VazeLanguage language)>;
    void setFallbackObserver(FallbackObserver observer);

    // Loads and caches the language's catalog now (English and Turkish have none).
    void preloadIfNeeded(VazeLanguage language);

    // Reads a pack (flat, or the pack form's "strings"; LZFSE-compressed when the extension is "lzfse") and
    // replaces all overrides with it. Throws VazeLocalizationError and keeps the old overrides on failure.
    void loadJSONPack(const QString& path);
    void clearCustomPack();
    // Empties the catalog cache; packs are read again on the next lookup.
    void reloadCatalogs();
    // Adds a pack folder in front of those registered before (once) and empties the catalog cache.
    void registerSearchDirectory(const QString& directory);

    // "ZivurerOr/Localizations" under Application Support, and its "Custom" subfolder.
    static QString sharedSuiteLocalizationsDirectory();
    static QString customLanguagePacksDirectory();
    // The pack folders in precedence order, highest first, for this store's extra folders.
    QStringList packSearchDirectories();

private:
    std::shared_ptr<const LoadedLanguageCatalog> catalog(VazeLanguage language);
    std::shared_ptr<const LoadedLanguageCatalog> load(VazeLanguage language, std::uint64_t generation);

    std::mutex mutex_;
    QHash<QString, QString> customOverrides_;
    std::shared_ptr<const FallbackObserver> fallbackObserver_;
    // Indexed by language; empty where not loaded in this generation.
    std::array<std::shared_ptr<const LoadedLanguageCatalog>, VazeLanguage::caseCount> loadedCatalogs_;
    QStringList extraSearchDirectories_;
    // Bumped whenever the cache is emptied, so a load that began before is not stored after it.
    std::uint64_t generation_ = 0;
};

// Resolves a user-visible text written at its call site in English and Turkish. Never fails.
QString vazeText(const QString& en, const QString& tr, const std::optional<QString>& key,
                 VazeLanguage language);

} // namespace VevoZov
