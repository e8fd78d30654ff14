// Start-up and the first settings change with oversized files of the user's: a 100 MB settings file (valid
// JSON whose unknown key holds the bulk), a 99 MB user-defaults file (valid, one huge value) and a 200 MB
// custom language pack (one huge translation). All are judged by their size alone; the counters give the
// peak resident memory above the figure before.
#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchSupport.h"
#include "ViewBenchSupport.h"
#include "localization/VazeLanguage.h"
#include "localization/VazeLocalizationPack.h"
#include "platform/VazeUserDefaults.h"
#include "viewmodel/ToolsStudioViewModel.h"

using namespace VedeRirurBench;
namespace fs = std::filesystem;

namespace {

const fs::path& scratch() {
    static const fs::path folder = fs::temp_directory_path() / "vederirur-bench-oversized";
    return folder;
}

// `bytes` long: a JSON object whose one key (`prefix` first) holds the padding.
void writeOversized(const fs::path& file, const std::string& prefix, std::size_t bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << prefix;
    const std::string chunk(1 << 20, 'p');
    std::size_t written = prefix.size();
    while (written + chunk.size() + 2 < bytes) {
        out << chunk;
        written += chunk.size();
    }
    out << std::string(bytes - written - 2, 'p') << "\"}";
}

void writeBigSettings(const fs::path& file) {
    writeOversized(file,
                   R"({"autoDetectClipboardOnFocus": true, "defaultJSONIndent": 2, "favoriteTools": [],)"
                   R"( "recentSwatches": [], "sortJSONKeys": false, "unknown": ")",
                   100u << 20);
}

fs::path settingsFile() {
    return scratch() / "config" / "config.json";
}

void reportPeak(benchmark::State& state, double before) {
    state.counters["peak_MB_above_start"] = (statusBytes("VmHWM") - before) / (1 << 20);
}

} // namespace

// The view model's start (settings read) with a 100 MB settings file in place.
static void BM_Start_With100MBSettingsFile(benchmark::State& state) {
    writeBigSettings(settingsFile());
    resetPeakMemory();
    const double before = statusBytes("VmRSS");
    for (auto _ : state) {
        const BenchStudio studio(settingsFile());
        benchmark::DoNotOptimize(studio.viewModel.get());
    }
    reportPeak(state, before);
}
BENCHMARK(BM_Start_With100MBSettingsFile)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first favourite toggle: the 100 MB file is kept aside (from the size judged at start, never read
// again) and the record written.
static void BM_FirstFavouriteToggle_With100MBSettingsFile(benchmark::State& state) {
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(scratch() / "config");
        writeBigSettings(settingsFile());
        const BenchStudio studio(settingsFile());
        resetPeakMemory();
        const double before = statusBytes("VmRSS");
        state.ResumeTiming();
        studio.viewModel->toggleFavorite(VedeRirurCore::ToolIdentifier::textDiff);
        state.PauseTiming();
        peak = std::max(peak, statusBytes("VmHWM") - before);
        if (!fs::exists(scratch() / "config" / "config.json.invalid"))
            state.SkipWithError("the big file was not kept aside");
        state.ResumeTiming();
    }
    state.counters["peak_MB_above_start"] = peak / (1 << 20);
}
BENCHMARK(BM_FirstFavouriteToggle_With100MBSettingsFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// The view model's start and the language it shows with a valid 99 MB user-defaults file in place (QSettings'
// file, where the language choice is kept): refused from its size, not parsed.
static void BM_Start_With99MBUserDefaults(benchmark::State& state) {
    application();
    const fs::path config = scratch() / "user-config";
    const fs::path file = config / VevoZov::VazeUserDefaults::organizationName /
                          (QCoreApplication::applicationName().toStdString() + ".conf");
    fs::create_directories(file.parent_path());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "[General]\nlanguage=fr\npadding=";
        const std::string chunk(1 << 20, 'p');
        for (int i = 0; i < 99; ++i)
            out << chunk;
        out << '\n';
    }
    // Both ways to the file agree: QSettings' own path and the one checked before it.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(config.string()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QString::fromStdString(config.string()));
    resetPeakMemory();
    const double before = statusBytes("VmRSS");
    for (auto _ : state) {
        const BenchStudio studio(settingsFile());
        benchmark::DoNotOptimize(VevoZov::VazeLanguage::current());
    }
    reportPeak(state, before);
    fs::remove(file);
}
BENCHMARK(BM_Start_With99MBUserDefaults)->Unit(benchmark::kMillisecond)->Iterations(3);

// Loading a language whose custom pack is 200 MB: the pack is passed over from its size.
static void BM_LanguageCatalog_With200MBCustomPack(benchmark::State& state) {
    const fs::path custom = scratch() / "packs" / "Custom";
    writeOversized(custom / "de.json", R"({"Copy": ")", 200u << 20);
    const QStringList folders{QString::fromStdString(custom.string())};
    resetPeakMemory();
    const double before = statusBytes("VmRSS");
    for (auto _ : state) {
        const auto catalog = VevoZov::vazeLoadLanguageCatalog(folders, QStringLiteral("de"));
        if (!catalog->strings.isEmpty())
            state.SkipWithError("the oversized pack was read");
    }
    reportPeak(state, before);
}
BENCHMARK(BM_LanguageCatalog_With200MBCustomPack)->Unit(benchmark::kMicrosecond);
