// Text lookup through vazeText over a 10,000-text, 1,000-template German catalog, and the load of the
// large fixture pack (decompress, decode, compile).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "localization/VazeLanguage.h"
#include "localization/VazeLocalizationStore.h"

using namespace VevoZov;

namespace {

// Number of exact-match texts in the generated catalog; each also becomes one lookup key.
constexpr int textCount = 10000;
constexpr int templateCount = 1000;

// The temporary folder lives as long as the catalog, so the store's registered directory stays on
// disk. The three lists hold lookup inputs: exact keys, strings that should match a template, and
// texts absent from the pack.
struct Catalog {
    QTemporaryDir folder;
    std::vector<QString> exact;
    std::vector<QString> templated;
    std::vector<QString> missing;
};

// Builds a word of 2 to 4 syllables picked from the 24 entries.
QString word(std::mt19937& random) {
    static const char* syllables[] = {"ka",  "lo", "mi", "ne", "ru", "sa", "ti", "vo",
                                      "ze",  "bu", "do", "fe", "gi", "ha", "ju", "pe",
                                      "qui", "ro", "st", "wa", "xe", "yo", "tr", "pl"};
    QString text;
    const int length = 2 + static_cast<int>(random() % 3);
    for (int i = 0; i < length; ++i)
        text += QLatin1StringView(syllables[random() % std::size(syllables)]);
    return text;
}

// Joins the given number of words with spaces and capitalizes the first letter.
QString sentence(std::mt19937& random, int words) {
    QString text;
    for (int i = 0; i < words; ++i)
        text += (i ? QStringLiteral(" ") : QString()) + word(random);
    text[0] = text[0].toUpper();
    return text;
}

// Registered once with the shared store, which vazeText uses.
const Catalog& catalog() {
    // Built once on first use and never freed, so the pack is written and registered only once per
    // process.
    static Catalog* built = [] {
        auto* result = new Catalog;
        // A fixed seed makes the catalog the same in every run.
        std::mt19937 random(20261212);
        QJsonObject strings;
        QJsonObject templates;
        for (int i = 0; i < textCount; ++i) {
            // The suffix keeps every key distinct, since random sentences may repeat.
            const QString en = sentence(random, 2 + i % 6) + QStringLiteral(" #%1").arg(i);
            strings.insert(en, en.toUpper() + QStringLiteral(" ✓"));
            result->exact.push_back(en);
        }
        for (int i = 0; i < templateCount; ++i) {
            const QString a = sentence(random, 1 + i % 3);
            const QString b = word(random);
            if (i % 3 == 0) {
                // Starts with a placeholder: bucketed by its last characters.
                templates.insert(QStringLiteral("{0} %1 %2").arg(b, a.toLower()),
                                 QStringLiteral("%1 {0} %2").arg(a.toUpper(), b));
                // Fills the leading placeholder with i * 7, so for i = 3 the input is "21 "
                // followed by the word and the lowered sentence.
                result->templated.push_back(QStringLiteral("%1 %2 %3").arg(i * 7).arg(b, a.toLower()));
            } else {
                // The other two thirds of the templates begin with literal text and carry two
                // placeholders.
                templates.insert(QStringLiteral("%1 {0} %2 {1}").arg(a, b),
                                 QStringLiteral("{1}: %1 {0} %2").arg(b.toUpper(), a.toUpper()));
                // For i = 1 this gives the sentence, "1", the word and "file-1.txt", filling both
                // placeholders.
                result->templated.push_back(
                    QStringLiteral("%1 %2 %3 file-%4.txt").arg(a).arg(i).arg(b).arg(i));
            }
        }
        // These texts end with a suffix no key has, so none of them matches an exact key.
        for (int i = 0; i < 1000; ++i)
            result->missing.push_back(sentence(random, 3 + i % 4) + QStringLiteral(" (untranslated)"));
        QJsonObject pack{{"code", "de"}, {"strings", strings}, {"templates", templates}};
        QFile file(result->folder.filePath(QStringLiteral("de.json")));
        // If the file cannot be opened, nothing is written, and the translate check in lookups
        // then reports the failure.
        if (file.open(QIODevice::WriteOnly))
            file.write(QJsonDocument(pack).toJson(QJsonDocument::Compact));
        file.close();
        VazeLocalizationStore::shared().registerSearchDirectory(result->folder.path());
        // Loads German before any timing starts, so the first measured lookup does not pay for
        // reading the pack.
        VazeLocalizationStore::shared().preloadIfNeeded(VazeLanguage::de);
        return result;
    }();
    return *built;
}

// Cycles through the texts in order; with 10,000 texts, iteration 10,000 wraps back to the first.
void lookups(benchmark::State& state, const std::vector<QString>& texts, bool mustTranslate) {
    std::size_t i = 0;
    for (auto _ : state) {
        const QString& en = texts[i++ % texts.size()];
        QString shown = vazeText(en, QString(), std::nullopt, VazeLanguage::de);
        // An output equal to its input means no translation was found; the run stops at the first
        // such text.
        if (mustTranslate && shown == en) {
            state.SkipWithError("a text was not translated");
            return;
        }
        benchmark::DoNotOptimize(shown);
    }
    // One lookup per iteration, so the item rate is lookups per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_Localization_ExactHit(benchmark::State& state) {
    lookups(state, catalog().exact, true);
}
BENCHMARK(BM_Localization_ExactHit);

void BM_Localization_TemplateHit(benchmark::State& state) {
    lookups(state, catalog().templated, true);
}
BENCHMARK(BM_Localization_TemplateHit);

void BM_Localization_Miss(benchmark::State& state) {
    lookups(state, catalog().missing, false);
}
BENCHMARK(BM_Localization_Miss);

// Looks up the same exact texts with English as the target language, for comparison with the
// German hit.
void BM_Localization_English(benchmark::State& state) {
    const auto& texts = catalog().exact;
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            vazeText(texts[i++ % texts.size()], QString(), std::nullopt, VazeLanguage::en));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_Localization_English);

// The 1.7 MB fixture pack, read, decompressed, decoded and compiled on every iteration.
void BM_Localization_LoadLargePack(benchmark::State& state, const char* fileName) {
    const std::filesystem::path shared = VedeRirurBench::sharedDir();
    const std::filesystem::path source = shared / "fixtures/lzfse" / fileName;
    QTemporaryDir folder;
    // The copy is named "de" with ".json.lzfse" or ".json", matching the fixture's kind.
    const std::string extension = std::string(fileName).ends_with(".lzfse") ? ".json.lzfse" : ".json";
    if (!std::filesystem::copy_file(source, folder.filePath("de").toStdString() + extension)) {
        state.SkipWithError("fixture pack not found (set VEDERIRUR_SHARED_DIR)");
        return;
    }
    // Throughput counts the pack's JSON text, compressed or not.
    const auto bytes = std::filesystem::file_size(shared / "fixtures/lzfse/de-large.json");
    // A private store reading only this folder, separate from the shared store the lookup
    // benchmarks use.
    VazeLocalizationStore store({folder.path()});
    for (auto _ : state) {
        // Each iteration reloads the catalogs before loading German, so every pass reads, decodes
        // and compiles the pack again.
        store.reloadCatalogs();
        store.preloadIfNeeded(VazeLanguage::de);
    }
    // After timing, a key that should be translated is resolved; getting the key back unchanged
    // means the pack never loaded.
    if (store.resolve(std::nullopt, QStringLiteral("mu tau #2"), QString(), VazeLanguage::de) ==
        QStringLiteral("mu tau #2"))
        state.SkipWithError("the pack did not load");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK_CAPTURE(BM_Localization_LoadLargePack, lzfse, "de-large.json.lzfse")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Localization_LoadLargePack, json, "de-large.json")->Unit(benchmark::kMillisecond);

} // namespace
