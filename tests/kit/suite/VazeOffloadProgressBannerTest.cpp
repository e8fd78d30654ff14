/*
 * Tests the offload progress banner: the running and finished states, the step badge, the state of
 * each step pill, the percentage text and bar widths, the accent colour chosen from the pressure
 * word, and the compact layout. Child controls are found by object name through findControl.
 * Setters change the banner in place: pointers taken before setProgress, setLanguage or
 * setOnCancel stay valid and show the new state. running() and done() build 4-step records, and
 * states() collects stepState for steps 1 to 4.
 */
#include "WidgetTestSupport.h"

#include "design/VazeButton.h"
#include "design/VazeGlassTokens.h"
#include "suite/VazeOffloadProgressBanner.h"
#include "suite/VazeSuiteViewParts.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace VevoZov;
using VedeRirurTest::findControl;
using StepState = VazeOffloadProgressBanner::StepState;

namespace {

// Defaults to step 2 of 4 at 45.6%, with 3.2 GB allocated of an 8 GB target under normal pressure.
VazeRAMOffloadLiveProgress running(std::int64_t step = 2, double fraction = 0.456) {
    VazeRAMOffloadLiveProgress p;
    p.timestamp = QDateTime(QDate(2026, 12, 12), QTime(10, 0), QTimeZone::utc());
    p.isRunning = true;
    p.stepIndex = step;
    p.totalSteps = 4;
    p.fractionCompleted = fraction;
    p.phaseTitleEN = QStringLiteral("Freezing idle apps");
    p.phaseTitleTR = QStringLiteral("Boştaki uygulamalar donduruluyor");
    p.detailEN = QStringLiteral("Safari, Mail and 3 more");
    p.detailTR = QStringLiteral("Safari, Mail ve 3 uygulama daha");
    p.allocatedBytes = 3'200'000'000;
    p.targetBytes = 8'000'000'000;
    p.livePressure = QStringLiteral("normal");
    return p;
}

// Step 4 at fraction 1, no longer running and marked as the completed summary.
VazeRAMOffloadLiveProgress done() {
    VazeRAMOffloadLiveProgress p = running(4, 1);
    p.isRunning = false;
    p.isCompletedSummary = true;
    return p;
}

QString textOf(const QWidget* root, const char* name) {
    return findControl<VazeSuiteTextLine>(root, QLatin1String(name))->text();
}

// isHidden reads only the widget's own hidden flag, so it works before the banner is shown, unlike
// isVisible.
bool shown(const QWidget* root, const char* name) {
    return !findControl(root, QLatin1String(name))->isHidden();
}

QList<StepState> states(const VazeRAMOffloadLiveProgress& p) {
    QList<StepState> result;
    for (int i = 1; i <= 4; ++i)
        result.append(VazeOffloadProgressBanner::stepState(p, i));
    return result;
}

} // namespace

TEST(VazeOffloadProgressBannerTest, ARunningStep) {
    int cancels = 0;
    VazeOffloadProgressBanner banner(
        running(), VazeLanguage::en, false, [&] { ++cancels; }, nullptr);
    EXPECT_TRUE(shown(&banner, "activityIndicator"));
    EXPECT_FALSE(shown(&banner, "doneSeal"));
    auto* badge = findControl<VazeSuiteCapsule>(&banner, QStringLiteral("stepBadge"));
    // The badge is built from stepIndex and totalSteps.
    EXPECT_EQ(badge->label(), QStringLiteral("STEP 2/4"));
    EXPECT_EQ(badge->colors().ink, VazeSuiteColors::violet());
    // 0.456 is 45.6%, which rounds to 46%.
    EXPECT_EQ(textOf(&banner, "percentage"), QStringLiteral("46%"));
    // Bytes are shown in decimal gigabytes with two decimals: 3,200,000,000 gives 3.20 GB.
    EXPECT_EQ(textOf(&banner, "byteSizes"), QStringLiteral("3.20 GB / 8.00 GB"));
    EXPECT_EQ(textOf(&banner, "phaseTitle"), QStringLiteral("Freezing idle apps"));
    // Steps before the current one are done, the current one is active and later ones are pending.
    EXPECT_EQ(states(running()),
              (QList<StepState>{StepState::done, StepState::active, StepState::pending, StepState::pending}));
    auto* active = findControl<VazeSuiteCapsule>(&banner, QStringLiteral("step2"));
    EXPECT_EQ(active->symbol(), QStringLiteral("bolt.circle.fill"));
    EXPECT_EQ(active->colors().ink, VazeSuiteColors::violet());
    // The active pill's fill alpha is about 0.22; finished pills use about 0.14.
    EXPECT_NEAR(active->colors().fill.alphaF(), 0.22, 0.01);
    EXPECT_EQ(findControl<VazeSuiteCapsule>(&banner, QStringLiteral("step1"))->colors().ink,
              VazeGlassTokens::success());
    EXPECT_EQ(findControl<VazeSuiteCapsule>(&banner, QStringLiteral("step3"))->symbol(),
              QStringLiteral("circle"));

    // Cancel only with its action, and it runs it; no dismiss while running.
    EXPECT_TRUE(shown(&banner, "cancelButton"));
    EXPECT_FALSE(shown(&banner, "dismissButton"));
    findControl<VazeButton>(&banner, QStringLiteral("cancelButton"))->click();
    EXPECT_EQ(cancels, 1);
    // Removing the cancel action hides its button.
    banner.setOnCancel(nullptr);
    EXPECT_FALSE(shown(&banner, "cancelButton"));

    // Turkish, and no byte sizes without a target.
    VazeRAMOffloadLiveProgress noTarget = running();
    noTarget.targetBytes = 0;
    banner.setProgress(noTarget);
    banner.setLanguage(VazeLanguage::tr);
    // The same badge is relabelled in Turkish.
    EXPECT_EQ(badge->label(), QStringLiteral("ADIM 2/4"));
    EXPECT_EQ(textOf(&banner, "phaseTitle"), QStringLiteral("Boştaki uygulamalar donduruluyor"));
    EXPECT_EQ(findControl<VazeSuiteCapsule>(&banner, QStringLiteral("step2"))->label(),
              QStringLiteral("2. Pasifleri Dondur"));
    // A target of 0 hides the byte sizes line.
    EXPECT_FALSE(shown(&banner, "byteSizes"));
}

TEST(VazeOffloadProgressBannerTest, PercentagesAndBarWidths) {
    struct Percent {
        double fraction;
        const char* text;
    };
    // Rounding is half away from zero: 0.125 gives 12.5 and then 13, while -0.005 gives -0.5 and
    // then -1. Values above 1 are not capped, huge ones saturate at the int64 limits, and NaN or
    // infinity give 0%.
    const Percent percents[] = {{0.125, "13%"},
                                {0.456, "46%"},
                                {0, "0%"},
                                {1.7, "170%"},
                                {-0.005, "-1%"},
                                {1e300, "9223372036854775807%"},
                                {-1e300, "-9223372036854775808%"},
                                {std::nan(""), "0%"},
                                {std::numeric_limits<double>::infinity(), "0%"}};
    for (const Percent& p : percents)
        EXPECT_EQ(VazeOffloadProgressBanner::percentText(p.fraction), QLatin1String(p.text)) << p.fraction;

    struct Width {
        double fraction;
        qreal width;
    };
    // The fill is fraction times width, held to 0..300: 0.5 gives 150 and 1.7 gives 300. A small
    // positive fraction is raised, so 0.01 (3 px) gives 6. NaN and infinity give 0, while 1e300
    // gives the full 300.
    const Width widths[] = {
        {0.01, 6},  {0, 0},       {-0.5, 0},         {0.5, 150},
        {1.7, 300}, {1e300, 300}, {std::nan(""), 0}, {std::numeric_limits<double>::infinity(), 0}};
    for (const Width& w : widths)
        EXPECT_EQ(VazeSuiteGaugeBar::fillWidth(VazeSuiteGaugeBar::Rule::proportional, w.fraction, 300),
                  w.width)
            << w.fraction;

    // The bar in the banner follows its own width.
    VazeOffloadProgressBanner banner(running(2, 0.01), VazeLanguage::en, false, nullptr, nullptr);
    // At a banner width of 328 the bar is 300 px wide (asserted below), so its shown fill can be
    // compared with fillWidth for 300.
    banner.resize(328, banner.sizeHint().height());
    banner.show();
    banner.layout()->activate();
    auto* bar = findControl<VazeSuiteGaugeBar>(&banner, QStringLiteral("progressBar"));
    ASSERT_EQ(bar->width(), 300);
    EXPECT_EQ(bar->shownFillWidth(), 6);
    // setProgress updates the same bar, and a fraction of 0 empties it.
    banner.setProgress(running(2, 0));
    EXPECT_EQ(bar->shownFillWidth(), 0);
}

TEST(VazeOffloadProgressBannerTest, DoneAndStoppedRuns) {
    int dismissals = 0;
    VazeOffloadProgressBanner banner(
        done(), VazeLanguage::en, false, [] {}, [&] { ++dismissals; });
    EXPECT_FALSE(shown(&banner, "activityIndicator"));
    EXPECT_TRUE(shown(&banner, "doneSeal"));
    auto* badge = findControl<VazeSuiteCapsule>(&banner, QStringLiteral("stepBadge"));
    EXPECT_EQ(badge->label(), QStringLiteral("DONE"));
    EXPECT_EQ(badge->colors().ink, VazeGlassTokens::success());
    EXPECT_FALSE(shown(&banner, "byteSizes"));
    EXPECT_FALSE(shown(&banner, "cancelButton"));
    EXPECT_TRUE(shown(&banner, "dismissButton"));
    // The dismiss control is a VazeSuiteCapsule, unlike the cancel VazeButton, and clicking it
    // calls the dismiss action once.
    findControl<VazeSuiteCapsule>(&banner, QStringLiteral("dismissButton"))->click();
    EXPECT_EQ(dismissals, 1);
    // In a completed summary every step shows a check mark with the lighter fill.
    for (int i = 1; i <= 4; ++i) {
        auto* pill = findControl<VazeSuiteCapsule>(&banner, QStringLiteral("step%1").arg(i));
        EXPECT_EQ(pill->symbol(), QStringLiteral("checkmark.circle.fill"));
        EXPECT_NEAR(pill->colors().fill.alphaF(), 0.14, 0.01);
    }
    banner.setLanguage(VazeLanguage::tr);
    EXPECT_EQ(badge->label(), QStringLiteral("TAMAMLANDI"));
    banner.setOnDismiss(nullptr);
    EXPECT_FALSE(shown(&banner, "dismissButton"));

    // Stopped at step 3 without a summary: two done, the rest pending, none active.
    VazeRAMOffloadLiveProgress stopped = running(3, 0.6);
    stopped.isRunning = false;
    EXPECT_EQ(states(stopped),
              (QList<StepState>{StepState::done, StepState::done, StepState::pending, StepState::pending}));
}

TEST(VazeOffloadProgressBannerTest, AccentFollowsTheExactPressureWord) {
    struct Case {
        const char* pressure;
        bool completed;
        QColor accent;
    };
    // Only the exact lowercase words change the accent: "Critical" and unknown words fall back to
    // violet, and a completed summary is always success, whatever the pressure.
    const Case cases[] = {{"critical", false, VazeGlassTokens::danger()},
                          {"Critical", false, VazeSuiteColors::violet()},
                          {"warning", false, VazeGlassTokens::warning()},
                          {"elevated", false, VazeSuiteColors::violet()},
                          {"critical", true, VazeGlassTokens::success()}};
    for (const Case& c : cases) {
        VazeRAMOffloadLiveProgress p = running();
        p.livePressure = QLatin1String(c.pressure);
        p.isCompletedSummary = c.completed;
        EXPECT_EQ(VazeOffloadProgressBanner::accentColor(p), c.accent) << c.pressure << c.completed;
    }
}

TEST(VazeOffloadProgressBannerTest, CompactHasNoPillsAndTwoDetailLines) {
    VazeRAMOffloadLiveProgress p = running();
    // This detail is long enough to need more than one line at a width of 320.
    p.detailEN =
        QStringLiteral("Writing the idle pages of Safari, Mail, Xcode and four more applications out "
                       "to the swap file, then checking what came back");
    VazeOffloadProgressBanner banner(p, VazeLanguage::en, false, nullptr, nullptr);
    banner.resize(320, 120);
    banner.show();
    banner.layout()->activate();
    auto* detail = findControl<VazeSuiteTextLine>(&banner, QStringLiteral("detail"));
    EXPECT_TRUE(shown(&banner, "stepPills"));
    // In the full form the detail gets one line, cut with an ellipsis.
    EXPECT_EQ(detail->shownLines().size(), 1);
    EXPECT_TRUE(detail->shownLines().first().endsWith(QStringLiteral("…")));

    banner.setCompact(true);
    // heightForWidth can be -1, and then the banner keeps 120.
    banner.resize(320, banner.heightForWidth(320) > 0 ? banner.heightForWidth(320) : 120);
    banner.layout()->activate();
    EXPECT_FALSE(shown(&banner, "stepPills"));
    // The compact form drops the step pills and gives the detail two lines, the last one cut.
    EXPECT_EQ(detail->shownLines().size(), 2);
    EXPECT_TRUE(detail->shownLines().last().endsWith(QStringLiteral("…")));

    // An empty detail pair hides the line.
    p.detailEN.clear();
    banner.setProgress(p);
    EXPECT_FALSE(shown(&banner, "detail"));
}
