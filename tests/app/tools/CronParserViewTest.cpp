/*
 * Drives the cron parser view through its view model and checks each visible result against the
 * inspect engine's own parse of the same expression, using the same now. The checked results are
 * the validity badge, the summary card's message or description, the run rows and the empty-runs
 * label. The fixture fixes the desktop clock before the base setup runs. Each case then goes
 * through input(), which sets the expression and waits for the view to settle before widgets are
 * looked up by object name. Other cases cover presets, time zones, clock reads per refresh,
 * typing, length limits and screenshots, in English and Turkish.
 */
#include "tools/CronParserView.h"
#include "widgets/StatusBadgePill.h"

#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "tools/StudioCronPresets.h"
#include "viewmodel/ToolsStudioViewModel.h"
#include "widgets/GlassElidedLabel.h"

#include "../StudioViewTestSupport.h"

#include "design/VazeButton.h"
#include "design/VazeGlassTokens.h"
#include "inspect/InspectAndTestEngine.h"
#include "studio/ToolCatalog.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using VedeRirurTest::findControl;
using VevoZov::VazeLanguage;
namespace Engine = VedeRirurCore::InspectAndTestEngine;

namespace {

// Saturday 2026-11-21 10:00:00 UTC (the tests run in UTC unless a case sets TZ).
constexpr double saturdayMorning = 1795255200;
// Friday 2026-03-06 13:00:00 UTC: 08:00 in New York, two days before its clocks go forward.
constexpr double fridayBeforeDST = 1772802000;

// The engine's error text for a wrong field count. Both the empty expression and the six-field one
// are expected to land on it.
const char* const fiveFields =
    "Cron expression must have exactly 5 fields: minute hour day-of-month month day-of-week.";
// Shown for an expression that parses but that no calendar date satisfies. The badge still reads
// valid, the message replaces the description, and no run rows appear.
const char* const noDate = "No matching calendar date found within the next 8 years.";

QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// Fixture over the shared tool-view base. The helpers read widgets by object name, so renaming a
// control in the view breaks these lookups.
class CronParserViewTest : public VedeRirurTest::ToolViewTest<CronParserView> {
protected:
    // The clock is set before the base SetUp so that anything computed while the fixture is built
    // already sees saturdayMorning. The expected values below assume that same now.
    void SetUp() override {
        desktop.clock->seconds = saturdayMorning;
        ToolViewTest::SetUp();
    }
    std::unique_ptr<CronParserView> makeView() override {
        // The view gets the same preset list the tests read back, so
        // PresetsAreTheGivenOnesAndRelabel can compare view->presets() with studioCronPresets()
        // directly.
        return std::make_unique<CronParserView>(*viewModel, studioCronPresets());
    }

    // A fatal assertion inside a void helper only returns from the helper, so a view that never
    // settles fails the test but lets the caller's later checks run.
    void input(const QString& expression) {
        viewModel->setCronExpression(expression);
        ASSERT_TRUE(waitSettled());
    }
    QString badgeText() { return view->validityBadge()->textView()->text(); }
    GlassElidedLabel* message() { return control<GlassElidedLabel>(QStringLiteral("summaryMessage")); }
    GlassElidedLabel* description() {
        return control<GlassElidedLabel>(QStringLiteral("summaryDescription"));
    }
    // Run rows are named cronRun0 up to cronRun(runRowCount - 1); each holds labels named
    // runNumber, runDate and runRelative.
    QWidget* run(int index) { return control(QStringLiteral("cronRun%1").arg(index)); }
    QString runText(int index, const char* part) {
        return findControl<QLabel>(run(index), QString::fromLatin1(part))->text();
    }
    // Counts shown rows among all runRowCount rows. Hidden rows are not counted, so zero means the
    // view fell back to its empty state.
    int visibleRuns() {
        int count = 0;
        for (int i = 0; i < CronParserView::runRowCount; ++i)
            count += run(i)->isVisible() ? 1 : 0;
        return count;
    }
};

TEST_F(CronParserViewTest, BadgeSummaryAndRunsFollowTheEngineInBothLanguages) {
    struct Case {
        const char* name;
        const char* expression;
        bool valid;
        // The summary card's message; nullptr shows the description instead.
        const char* message;
        int runs;
    };
    // The expected out-of-range message comes from the engine itself, so the test follows its
    // wording. Dereferencing errorMessage assumes the engine rejects minute 61.
    const std::string badField = *Engine::parseCron("61 * * * *", {saturdayMorning}, 10).errorMessage;
    const Case cases[] = {
        {"empty", "", false, fiveFields, 0},
        {"six fields", "* * * * * *", false, fiveFields, 0},
        {"minute out of range", "61 * * * *", false, badField.c_str(), 0},
        {"a day that never comes", "0 0 31 2 *", true, noDate, 0},
        {"work hours", "*/15 9-18 * * MON-FRI", true, nullptr, 10},
    };
    // Every case runs again per language on the same view model; the language is set first so each
    // input refreshes already in that language.
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::en), VazeLanguage(VazeLanguage::tr)}) {
        viewModel->setLanguage(language);
        const bool tr = language == VazeLanguage::tr;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in " + language.rawValue().toStdString());
            input(QString::fromUtf8(c.expression));
            // The badge reads valid even for the impossible date, because validity and the
            // presence of runs are separate checks.
            EXPECT_EQ(view->validityBadge()->isSuccess(), c.valid);
            EXPECT_EQ(badgeText(), c.valid ? (tr ? QStringLiteral("Geçerli 5 Alanlı Cron")
                                                 : QStringLiteral("Valid 5-Field Cron"))
                                           : (tr ? QStringLiteral("Geçersiz") : QStringLiteral("Invalid")));
            // Message and description are exclusive: a case with a message hides the description,
            // and the reverse.
            EXPECT_EQ(message()->isVisible(), c.message != nullptr);
            EXPECT_EQ(description()->isVisible(), c.message == nullptr);
            if (c.message) {
                // The engine's English message, unchanged in every language, in the danger colour.
                EXPECT_EQ(message()->fullText(), QString::fromUtf8(c.message));
                EXPECT_EQ(message()->palette().color(QPalette::WindowText),
                          VevoZov::VazeGlassTokens::danger());
            } else {
                // The expected description is recomputed with runRowCount and the fixture's now,
                // the same inputs the view is expected to use.
                const auto summary =
                    Engine::parseCron(c.expression, {saturdayMorning}, CronParserView::runRowCount);
                EXPECT_EQ(description()->fullText(),
                          fromStd(tr ? summary.descriptionTR : summary.descriptionEN));
            }
            // noRuns shows exactly when a case expects zero runs. Its text is checked even while
            // it is hidden, so the label is translated in both states.
            EXPECT_EQ(control(QStringLiteral("noRuns"))->isVisible(), c.runs == 0);
            EXPECT_EQ(visibleRuns(), c.runs);
            EXPECT_EQ(control<QLabel>(QStringLiteral("noRuns"))->text(),
                      tr ? QStringLiteral("Yaklaşan çalışma zamanı hesaplanamadı.")
                         : QStringLiteral("No upcoming runs computed."));
        }
    }
}

// The fixed now falls on a Saturday, so with MON-FRI and hours 9-18 the first runs step every 15
// minutes from 09:00 on the following Monday.
TEST_F(CronParserViewTest, WorkHoursOnASaturdayStartOnMondayMorning) {
    input(QStringLiteral("*/15 9-18 * * MON-FRI"));
    const QStringList expected = {
        QStringLiteral("2026-11-23 09:00:00"), QStringLiteral("2026-11-23 09:15:00"),
        QStringLiteral("2026-11-23 09:30:00"), QStringLiteral("2026-11-23 09:45:00"),
        QStringLiteral("2026-11-23 10:00:00"),
    };
    for (int i = 0; i < CronParserView::runRowCount; ++i) {
        SCOPED_TRACE(i);
        // Numbers are zero-padded to two digits: index 0 gives "01" and index 9 gives "10".
        EXPECT_EQ(runText(i, "runNumber"), QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        if (i < expected.size()) {
            // startsWith is used because the date label ends with a zone name after the time, as
            // the daylight-saving test shows.
            EXPECT_TRUE(runText(i, "runDate").startsWith(expected[i])) << runText(i, "runDate").toStdString();
        }
    }
    EXPECT_EQ(runText(9, "runNumber"), QStringLiteral("10"));
    // The relative text is the engine's, measured from the clock's now.
    const auto summary = Engine::parseCron("*/15 9-18 * * MON-FRI", {saturdayMorning}, 10);
    const auto first = Engine::formatTimestamp(summary.nextRuns.front(), {saturdayMorning});
    EXPECT_EQ(runText(0, "runDate"), fromStd(first.localReadable));
    EXPECT_EQ(runText(0, "runRelative"), fromStd(first.relativeEN));
}

TEST_F(CronParserViewTest, MonthlyPresetListsTenFirstOfMonthMornings) {
    // The fifth preset button; its index follows the order of studioCronPresets().
    auto* preset = control<VevoZov::VazeButton>(QStringLiteral("cronPreset4"));
    EXPECT_EQ(preset->text(), QStringLiteral("Monthly 1st"));
    VedeRirurTest::click(preset);
    // A click writes the preset's expression to the view model at once, while the field's text
    // only follows after the view settles.
    EXPECT_EQ(viewModel->cronExpression(), QStringLiteral("0 8 1 * *"));
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(view->expressionField()->text(), QStringLiteral("0 8 1 * *"));
    ASSERT_EQ(visibleRuns(), 10);
    // Ten consecutive months starting with the month after the clock's now, since that now already
    // lies past the first of its month.
    const QStringList months = {QStringLiteral("2026-12"), QStringLiteral("2027-01"),
                                QStringLiteral("2027-02"), QStringLiteral("2027-03"),
                                QStringLiteral("2027-04"), QStringLiteral("2027-05"),
                                QStringLiteral("2027-06"), QStringLiteral("2027-07"),
                                QStringLiteral("2027-08"), QStringLiteral("2027-09")};
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(runText(i, "runDate").startsWith(months[i] + QStringLiteral("-01 08:00:00")))
            << runText(i, "runDate").toStdString();
    }
}

TEST_F(CronParserViewTest, PresetsAreTheGivenOnesAndRelabel) {
    EXPECT_EQ(view->presets(), studioCronPresets());
    // Turkish comes first so that the closing English pass proves the labels switch back, not only
    // away from the default.
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::tr), VazeLanguage(VazeLanguage::en)}) {
        viewModel->setLanguage(language);
        ASSERT_TRUE(waitSettled());
        for (std::size_t i = 0; i < studioCronPresets().size(); ++i) {
            const CronPreset& preset = studioCronPresets()[i];
            EXPECT_EQ(control<VevoZov::VazeButton>(QStringLiteral("cronPreset%1").arg(i))->text(),
                      language == VazeLanguage::tr ? preset.labelTR : preset.labelEN);
        }
    }
}

TEST_F(CronParserViewTest, TurkishChangesDescriptionRelativeTextsAndHeadingsOnly) {
    struct Texts {
        QString summaryHeading, runsHeading, description, relative, message;
    };
    // Sets an expression and samples both headings, the description, the first run's relative text
    // and the message in one go; only the fields that fit the expression are used afterwards.
    const auto read = [this](const char* expression) {
        input(QString::fromLatin1(expression));
        return Texts{control<QLabel>(QStringLiteral("summaryHeading"))->text(),
                     control<QLabel>(QStringLiteral("runsHeading"))->text(), description()->fullText(),
                     runText(0, "runRelative"), message()->fullText()};
    };
    const Texts en = read("0 9 * * *");
    // BOGUS in the day-of-week field makes the engine reject the expression, so the message
    // carries its error.
    const QString badEN = read("0 9 * * BOGUS").message;
    viewModel->setLanguage(VazeLanguage::tr);
    const Texts tr = read("0 9 * * *");
    const QString badTR = read("0 9 * * BOGUS").message;

    EXPECT_EQ(en.summaryHeading, QStringLiteral("HUMAN SCHEDULE SUMMARY"));
    EXPECT_EQ(tr.summaryHeading, QStringLiteral("OKUNABİLİR ZAMANLAMA ÖZETİ"));
    EXPECT_EQ(en.runsHeading, QStringLiteral("NEXT 10 SCHEDULED EXECUTIONS"));
    EXPECT_EQ(tr.runsHeading, QStringLiteral("SONRAKİ 10 ÇALIŞMA ZAMANI"));
    // Only inequality is checked, because the exact description and relative texts come from the
    // engine in each language.
    EXPECT_NE(en.description, tr.description);
    EXPECT_NE(en.relative, tr.relative);
    EXPECT_FALSE(badEN.isEmpty());
    EXPECT_EQ(badEN, badTR) << "the engine's message is never translated";
}

TEST_F(CronParserViewTest, RunsAreLocalTimesAcrossTheDaylightSavingStart) {
    // The clock moves first; the next input then computes runs from it under the zone set just
    // below.
    desktop.clock->seconds = fridayBeforeDST;
    {
        // The zone holds only inside this block; the check after both blocks relies on the
        // process's own zone being back.
        VedeRirurTest::ScopedTZ zone("America/New_York");
        input(QStringLiteral("0 9 * * *"));
        ASSERT_EQ(visibleRuns(), 10);
        // Friday and Saturday in EST; from Sunday 2026-03-08 on, EDT.
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            const QString date = runText(i, "runDate");
            // Runs stay at 09:00 local on both sides of the change while the zone name flips from
            // EST to EDT after the second run. That shows the runs are computed in local time
            // rather than at a fixed UTC offset.
            EXPECT_EQ(date, QStringLiteral("2026-03-%1 09:00:00 %2")
                                .arg(6 + i, 2, 10, QLatin1Char('0'))
                                .arg(i < 2 ? QStringLiteral("EST") : QStringLiteral("EDT")));
        }
    }
    {
        VedeRirurTest::ScopedTZ zone("Europe/Istanbul");
        // This differs from the New York input only by a trailing space, so the view model gets a
        // new value; the ten runs show the engine still reads five fields.
        input(QStringLiteral("0 9 * * * "));
        ASSERT_EQ(visibleRuns(), 10);
        // 13:00 UTC is 16:00 in Istanbul: the first run is Saturday's.
        const QString zoneName =
            fromStd(Engine::formatTimestamp({fridayBeforeDST}, {fridayBeforeDST}).localReadable.substr(20));
        for (int i = 0; i < 10; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(runText(i, "runDate"),
                      QStringLiteral("2026-03-%1 09:00:00 ").arg(7 + i, 2, 10, QLatin1Char('0')) + zoneName);
        }
    }
    // Back in the process's zone.
    input(QStringLiteral("0 9 * * *"));
    EXPECT_TRUE(runText(0, "runDate").endsWith(QStringLiteral(" UTC")))
        << runText(0, "runDate").toStdString();
}

TEST_F(CronParserViewTest, OneClockReadingPerRefreshAndNoTimer) {
    // The log is cleared so that only reads caused by the two property changes below are counted.
    desktop.log->calls.clear();
    QSignalSpy refreshed(view.get(), &ToolWorkspaceView::refreshed);
    viewModel->setCronExpression(QStringLiteral("0 0 * * *"));
    viewModel->setLanguage(VazeLanguage::tr);
    ASSERT_TRUE(waitSettled());
    // Two property changes made before settling give one refresh and one clock read, not one per
    // change.
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(std::count(desktop.log->calls.begin(), desktop.log->calls.end(), "clock.now"), 1);

    // Time passing alone changes nothing on screen.
    const QString before = runText(0, "runRelative");
    // An hour passes on the clock and the event loop runs for 50 ms; with no timer in the view,
    // neither the refresh count nor the relative text moves.
    desktop.clock->seconds += 3600;
    QTest::qWait(50);
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(runText(0, "runRelative"), before);
    // A property of another tool changes. Since this view does not read it, no refresh follows.
    viewModel->setSqlInput(QStringLiteral("select 1"));
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshed.count(), 1) << "a property the view does not read";
}

TEST_F(CronParserViewTest, TypingWritesTheExpressionAndALongPasteIsCutAndElided) {
    auto* field = view->expressionField();
    field->selectAll();
    // Typing over the selection replaces the text, and the view model already holds the new
    // expression before the view settles.
    QTest::keyClicks(field, "0 12 * * SUN");
    EXPECT_EQ(viewModel->cronExpression(), QStringLiteral("0 12 * * SUN"));
    ASSERT_TRUE(waitSettled());
    EXPECT_TRUE(view->validityBadge()->isSuccess());

    // A bad field quoting a very long value: the field keeps its limit, the message one elided line.
    field->selectAll();
    // The pasted text is over 100000 characters; QLineEdit's default maximum length of 32767 cuts
    // it.
    field->insert(QStringLiteral("0 0 * * ") + QString(100000, u'X'));
    EXPECT_EQ(field->text().size(), 32767);
    // The view model stores the cut text, not the full paste.
    EXPECT_EQ(viewModel->cronExpression(), field->text());
    ASSERT_TRUE(waitSettled());
    EXPECT_FALSE(view->validityBadge()->isSuccess());
    ASSERT_TRUE(message()->isVisible());
    EXPECT_LE(message()->width(), view->width());
    // The message is elided to one line, so its drawn text fits in its own width, which fits in
    // the view.
    EXPECT_LE(message()->fontMetrics().horizontalAdvance(message()->text()), message()->width());
    EXPECT_LE(view->minimumSizeHint().width(), 1000) << "the message never widens the page";
}

// ---- Screenshots ----

// docs/screenshots/cronParser-en.png and -tr.png (the work-hours preset) and cronParser-impossible-en.png
// ("0 0 31 2 *"): the studio window at its default size on a Saturday morning.
TEST_F(CronParserViewTest, Screenshots) {
    struct Shot {
        const char* name;
        VazeLanguage language;
        const char* expression;
    };
    const Shot shots[] = {{"cronParser-en", VazeLanguage::en, "*/15 9-18 * * MON-FRI"},
                          {"cronParser-tr", VazeLanguage::tr, "*/15 9-18 * * MON-FRI"},
                          {"cronParser-impossible-en", VazeLanguage::en, "0 0 31 2 *"}};
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        viewModel->setLanguage(shot.language);
        viewModel->setCronExpression(QString::fromLatin1(shot.expression));
        // Each shot renders the whole studio window for the cron tool at its default size of 1240
        // by 780.
        const QImage image = VedeRirurTest::saveStudioScreenshot(
            *viewModel, VedeRirurCore::ToolIdentifier::cronParser, QString::fromLatin1(shot.name));
        EXPECT_EQ(image.size(), QSize(1240, 780));
    }
}

} // namespace
