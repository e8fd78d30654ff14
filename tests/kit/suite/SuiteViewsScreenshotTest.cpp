/*
 * Builds one widget sheet that holds every suite view in several states, then saves it as
 * screenshots once in English and once in Turkish. summary() and active() make virtual memory
 * summaries, and progress() makes offload progress records, all from fixed figures so the sheet
 * draws the same each run. The fixture's SetUp installs entries for three suite applications
 * before any test calls sheet(). sheet() sizes the page twice: first from the layout's height for
 * a width of 1320, then down to the bottom of its lowest direct child plus a margin.
 */
#include "SuiteTestSupport.h"
#include "WidgetTestSupport.h"

#include "suite/VazeOffloadProgressBanner.h"
#include "suite/VazeSuiteQuickActionsStrip.h"
#include "suite/VazeSuiteViewParts.h"
#include "suite/VazeVirtualMemoryGaugeCard.h"
#include "suite/VazeVirtualMemoryHeaderPill.h"

#include <QHBoxLayout>
#include <QTimeZone>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace VevoZov;

namespace {

// Decimal gigabyte: 16 * GB is 16,000,000,000 bytes, so the 11,400,000,000 used below is about 71%
// of physical memory.
constexpr std::int64_t GB = 1'000'000'000;

// Only physical memory and the pressure word are set; swap, disk pools, sparse disks and frozen
// apps keep their defaults, and isVazeRAMRunning is left unset.
VazeVirtualMemorySummary summary(const char* pressure) {
    VazeVirtualMemorySummary s;
    s.physicalTotalBytes = 16 * GB;
    s.physicalUsedBytes = 11'400'000'000;
    s.pressureLevel = QLatin1String(pressure);
    return s;
}

// Starts from a normal-pressure summary and fills swap, disk pool, sparse disk and frozen-app
// figures, so each of those parts of the views has numbers to draw.
VazeVirtualMemorySummary active() {
    VazeVirtualMemorySummary s = summary("normal");
    s.isVazeRAMRunning = true;
    s.swapTotalBytes = 4 * GB;
    s.swapUsedBytes = 1'300'000'000;
    s.swapFileCount = 2;
    s.swapEncrypted = true;
    s.activeDiskPoolCount = 2;
    s.diskPoolVirtualBytes = 12 * GB;
    s.diskPoolActualDiskBytes = 3'600'000'000;
    s.diskPoolNames = {QStringLiteral("Fast pool"), QStringLiteral("Archive")};
    s.mountedSparseDiskCount = 1;
    s.sparseDiskVirtualBytes = 8 * GB;
    s.sparseDiskActualBytes = 900'000'000;
    s.sparseDiskNames = {QStringLiteral("Scratch")};
    s.frozenAppCount = 3;
    s.reclaimedFromFrozenBytes = 1'200'000'000;
    return s;
}

// Every record has 4 steps and 3.2 GB allocated of an 8 GB target; `completed` picks the finished
// titles and details over the running ones in both languages.
VazeRAMOffloadLiveProgress progress(bool running, bool completed, std::int64_t step, double fraction,
                                    const char* pressure) {
    VazeRAMOffloadLiveProgress p;
    // A fixed UTC instant keeps the rendered record independent of the clock.
    p.timestamp = QDateTime(QDate(2026, 12, 12), QTime(10, 0), QTimeZone::utc());
    p.isRunning = running;
    p.isCompletedSummary = completed;
    p.stepIndex = step;
    p.totalSteps = 4;
    p.fractionCompleted = fraction;
    p.phaseTitleEN = completed ? QStringLiteral("Offload finished") : QStringLiteral("Freezing idle apps");
    p.phaseTitleTR = completed ? QStringLiteral("Rahatlatma tamamlandı")
                               : QStringLiteral("Boştaki uygulamalar donduruluyor");
    p.detailEN =
        completed
            ? QStringLiteral("2.4 GB given back to the system; 3 apps stay frozen")
            : QStringLiteral("Firefox, Thunderbird, GIMP and 4 more are frozen; writing their idle pages to "
                             "swap before the release wave");
    p.detailTR =
        completed
            ? QStringLiteral("Sisteme 2.4 GB geri verildi; 3 uygulama donuk kalıyor")
            : QStringLiteral("Firefox, Thunderbird, GIMP ve 4 uygulama daha donduruldu; boşta kalan sayfalar "
                             "swap alanına yazılıyor");
    p.allocatedBytes = 3'200'000'000;
    p.targetBytes = 8'000'000'000;
    p.livePressure = QLatin1String(pressure);
    return p;
}

class SuiteViewsScreenshotTest : public VevoZovTest::SuiteEnvironment {
protected:
    // The base SetUp runs first so path() is ready; each of the three applications then gets an
    // entry under path()/data that names /bin/true.
    void SetUp() override {
        SuiteEnvironment::SetUp();
        for (const VazeSuiteApp app :
             {VazeSuiteApp::vazeRAM, VazeSuiteApp::vazeKill, VazeSuiteApp::vazePulse})
            installEntry(path() / "data", app, "/bin/true");
    }

    // Every suite view on one sheet: the strip full and compact, the pill in its four colours, the card
    // active and standby, the banner running, compact and done.
    std::unique_ptr<QWidget> sheet(VazeLanguage language) {
        // The page owns its layouts and every widget added to them through Qt parenting, so
        // releasing the unique_ptr frees the whole sheet.
        auto page = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(page.get());
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(16);
        // No size constraint, so the layout does not impose its own size on the page, which is
        // resized by hand further down.
        column->setSizeConstraint(QLayout::SetNoConstraint);
        // Only problematicCount is set; both strips get the same kill status and summary and
        // differ only in the compact flag.
        VazeKillLiveStatus kill;
        kill.problematicCount = 2;
        column->addWidget(
            new VazeSuiteQuickActionsStrip(VazeSuiteApp::vazeNet, active(), kill, language, false, nullptr));
        auto* compactRow = new QHBoxLayout;
        compactRow->addWidget(
            new VazeSuiteQuickActionsStrip(VazeSuiteApp::vazeNet, active(), kill, language, true, nullptr));
        // The stretch takes the spare width, so the compact strip keeps its own width at the left.
        compactRow->addStretch(1);
        column->addLayout(compactRow);

        auto* pills = new QHBoxLayout;
        pills->setSpacing(10);
        // Normal pressure with 2 GB of swap, 250 MB of it used, and VazeRAM not running: the
        // fourth pill state next to critical, active and warning.
        VazeVirtualMemorySummary swapOnly = summary("normal");
        swapOnly.swapTotalBytes = 2 * GB;
        swapOnly.swapUsedBytes = 250'000'000;
        for (const VazeVirtualMemorySummary& s :
             {summary("critical"), active(), summary("warning"), swapOnly})
            pills->addWidget(new VazeVirtualMemoryHeaderPill(s, language, [] {}));
        pills->addStretch(1);
        column->addLayout(pills);

        auto* cards = new QHBoxLayout;
        cards->setSpacing(16);
        // A stretch factor of 1 on both cards splits the row width evenly, and AlignTop keeps each
        // card at its own height instead of the row's.
        cards->addWidget(new VazeVirtualMemoryGaugeCard(active(), language, VazeSuiteColors::cyan(),
                                                        VazeSuiteApp::vazePulse, nullptr),
                         1, Qt::AlignTop);
        cards->addWidget(new VazeVirtualMemoryGaugeCard(summary("normal"), language, VazeSuiteColors::cyan(),
                                                        VazeSuiteApp::vazePulse, nullptr),
                         1, Qt::AlignTop);
        column->addLayout(cards);

        // Running banner at step 2 of 4, 45.6% done, with a cancel action and no dismiss action.
        column->addWidget(new VazeOffloadProgressBanner(
            progress(true, false, 2, 0.456, "normal"), language, false, [] {}, nullptr));
        auto* lower = new QHBoxLayout;
        lower->setSpacing(16);
        // Step 3 at 71% under warning pressure, with longer details, shown in the compact form
        // (third argument true).
        VazeRAMOffloadLiveProgress swapWave = progress(true, false, 3, 0.71, "warning");
        swapWave.phaseTitleEN = QStringLiteral("Swap wave");
        swapWave.phaseTitleTR = QStringLiteral("Swap dalgası");
        swapWave.detailEN += QStringLiteral("; pressure is high, so the wave moves one app at a time");
        swapWave.detailTR += QStringLiteral("; bellek baskısı yüksek, dalga uygulamaları tek tek taşıyor");
        lower->addWidget(new VazeOffloadProgressBanner(
                             swapWave, language, true, [] {}, nullptr),
                         1, Qt::AlignTop);
        // Finished record at step 4 with fraction 1 under critical pressure; there is no cancel
        // action, only a dismiss action.
        lower->addWidget(new VazeOffloadProgressBanner(progress(false, true, 4, 1, "critical"), language,
                                                       false, nullptr, [] {}),
                         1, Qt::AlignTop);
        column->addLayout(lower);
        column->addStretch(1);
        // heightForWidth gives -1 when the layout has no height-for-width, and then the size
        // hint's height is used.
        page->resize(1320,
                     page->heightForWidth(1320) > 0 ? page->heightForWidth(1320) : page->sizeHint().height());
        // Showing and activating the layout give the children real geometry, which the measuring
        // loop below reads.
        page->show();
        page->layout()->activate();
        // As high as what it holds.
        int bottom = 0;
        // Only direct children are measured; their geometry is in page coordinates, and bottom()
        // is the last pixel row, that is top + height - 1.
        for (const QWidget* child : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            bottom = std::max(bottom, child->geometry().bottom());
        // The extra 25 is the layout's 24 px bottom margin plus 1 for the inclusive bottom(); for
        // example, a child ending on row 900 gives a height of 925.
        page->resize(page->width(), bottom + 25);
        // Lays the children out again at the new height before the page is handed back.
        page->layout()->activate();
        return page;
    }
};

} // namespace

// One sheet per language, each saved under its own name; the page is freed at the end of each
// pass.
TEST_F(SuiteViewsScreenshotTest, EnglishAndTurkish) {
    for (const auto& [language, name] :
         {std::pair{VazeLanguage::en, "suite-views-en"}, std::pair{VazeLanguage::tr, "suite-views-tr"}}) {
        const auto page = sheet(language);
        EXPECT_TRUE(VedeRirurTest::saveScreenshots(page.get(), VedeRirurTest::screenshotFolder(),
                                                   QLatin1String(name)));
    }
}
