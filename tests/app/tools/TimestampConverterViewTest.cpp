/*
 * Drives a TimestampConverterView through its ToolsStudioViewModel under a pinned fake clock, and
 * checks what it shows against InspectAndTestEngine results computed for the same input and clock.
 * Each test sets input on the view model or clicks a named control, then waits for the view to
 * settle. Only then does it read the eight rows, the failure pill, the clipboard or the toast.
 * Switching the language on the view model checks which labels and values change between English
 * and Turkish.
 */
#include "tools/TimestampConverterView.h"
#include "widgets/GlassCopyRow.h"
#include "widgets/GlassElidedLabel.h"
#include "widgets/StatusBadgePill.h"

#include "WidgetTestSupport.h"
#include "viewmodel/ToolsStudioViewModel.h"

#include "../StudioViewTestSupport.h"

#include "design/VazeButton.h"
#include "design/VazeGlassCard.h"
#include "inspect/InspectAndTestEngine.h"
#include "studio/ToolCatalog.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>

using VedeRirurTest::findControl;
using VevoZov::VazeLanguage;
namespace Engine = VedeRirurCore::InspectAndTestEngine;

namespace {

// Sunday 2026-11-22 09:00:00 UTC.
constexpr double clockNow = 1795338000;

// Engine report fields are std::string, while the view shows QString, so every expected value goes
// through this before comparison.
QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// Fixture shared by every test; the base ToolViewTest supplies desktop, viewModel, view and
// waitSettled.
class TimestampConverterViewTest : public VedeRirurTest::ToolViewTest<TimestampConverterView> {
protected:
    void SetUp() override {
        // The clock is written before the base SetUp runs, so it already holds clockNow when the
        // base setup runs.
        desktop.clock->seconds = clockNow;
        ToolViewTest::SetUp();
    }
    std::unique_ptr<TimestampConverterView> makeView() override {
        return std::make_unique<TimestampConverterView>(*viewModel);
    }

    // An ASSERT inside a void helper only leaves the helper, so a settle timeout is recorded but
    // the calling test keeps running.
    void input(const QString& text) {
        viewModel->setTimestampInput(text);
        ASSERT_TRUE(waitSettled());
    }
    // Uses fullText rather than the possibly elided display text, so long values compare exactly;
    // the index order is the row order 0 to rowCount-1.
    std::array<QString, TimestampConverterView::rowCount> shown() {
        std::array<QString, TimestampConverterView::rowCount> values;
        for (int i = 0; i < TimestampConverterView::rowCount; ++i)
            values[static_cast<std::size_t>(i)] = view->row(i)->valueView()->fullText();
        return values;
    }
    QString label(int row) { return view->row(row)->labelView()->text(); }
    // Both halves are required: the pill must be visible and the result card hidden, so a pill
    // shown beside stale results does not count as failure.
    bool failed() { return view->failurePill()->isVisible() && !view->resultCard()->isVisible(); }
    // Controls are found by object name, and the helper waits for settling after the click so
    // callers can read the updated rows.
    void click(const char* name) {
        VedeRirurTest::click(findControl<QWidget>(view.get(), QString::fromLatin1(name)));
        ASSERT_TRUE(waitSettled());
    }
};

// The cases are the same instant as 1763800000 s: times 1000 gives the 13-digit milliseconds form,
// and times 1000000 gives the 16-digit microseconds form.
TEST_F(TimestampConverterViewTest, EpochFormsOfOneInstantGiveOneReport) {
    struct Case {
        const char* name;
        const char* input;
    };
    const Case cases[] = {
        {"milliseconds", "1763800000000"},
        {"microseconds (16 digits)", "1763800000000000"},
        {"white space around", "  1763800000\n"},
    };
    input(QStringLiteral("1763800000"));
    ASSERT_FALSE(failed());
    const auto seconds = shown();
    // Built with the same clock as the view, so the relative text in row 7 matches exactly.
    const auto report = Engine::parseTimestamp("1763800000", {clockNow});
    // Rows 0 and 1 are the normalized epoch forms; rows 2 to 7 mirror the report fields in the
    // order below.
    EXPECT_EQ(seconds[0], QStringLiteral("1763800000"));
    EXPECT_EQ(seconds[1], QStringLiteral("1763800000000"));
    EXPECT_EQ(seconds[2], fromStd(report.iso8601UTC));
    EXPECT_EQ(seconds[3], fromStd(report.iso8601Local));
    EXPECT_EQ(seconds[4], fromStd(report.rfc2822));
    EXPECT_EQ(seconds[5], fromStd(report.utcReadable));
    EXPECT_EQ(seconds[6], fromStd(report.localReadable));
    EXPECT_EQ(seconds[7], fromStd(report.relativeEN));
    // Each form must reproduce the whole eight-row array from the plain seconds input.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input(QString::fromUtf8(c.input));
        ASSERT_FALSE(failed());
        EXPECT_EQ(shown(), seconds);
    }
}

TEST_F(TimestampConverterViewTest, FailuresShowThePillAlone) {
    struct Case {
        const char* input;
        // The whole message; nullptr checks only its prefix.
        const char* message;
    };
    const Case cases[] = {
        {"   ", "Timestamp Error: Input is empty."},
        {"", "Timestamp Error: Input is empty."},
        {"-5", "Timestamp Error: Unrecognized timestamp format '-5'. Try Unix epoch, ISO-8601, or RFC-2822."},
        {"inf", nullptr},
        {"1e400", nullptr},
    };
    // The expected messages are English in both languages, so the error text does not follow the
    // UI language.
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::en), VazeLanguage(VazeLanguage::tr)}) {
        viewModel->setLanguage(language);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.input) + " in " + language.rawValue().toStdString());
            // A valid input first makes each failure a change away from shown results, which
            // exercises hiding the result card.
            input(QStringLiteral("1763800000"));
            input(QString::fromUtf8(c.input));
            EXPECT_TRUE(failed());
            EXPECT_FALSE(view->failurePill()->isSuccess());
            const QString pillText = view->failurePill()->textView()->text();
            // "inf" and "1e400" have only their prefix checked; the text after it is not pinned.
            if (c.message) {
                EXPECT_EQ(view->failureMessage(), QString::fromUtf8(c.message));
                EXPECT_EQ(pillText, QString::fromUtf8(c.message));
            } else {
                EXPECT_TRUE(pillText.startsWith(QStringLiteral("Timestamp Error: ")))
                    << pillText.toStdString();
            }
        }
    }
    // Failures are reported only through the pill; none of them raises a toast.
    EXPECT_EQ(viewModel->toastMessage(), std::nullopt);
}

TEST_F(TimestampConverterViewTest, NowButtonsReplaceTheFieldAndTheRowsFollow) {
    struct Case {
        double clock;
        const char* button;
        // nullptr: the ISO-8601 form of the clock's now.
        const char* field;
    };
    // With a fraction of .75 the seconds button writes 1795338000 and the ms button 1795338000750.
    // At 12.9996 the ms value 12999.6 becomes 12999, truncated rather than rounded.
    const Case cases[] = {
        {clockNow + 0.75, "nowSecondsButton", "1795338000"},
        {clockNow + 0.75, "nowMillisecondsButton", "1795338000750"},
        {clockNow + 0.75, "nowISOButton", nullptr},
        {clockNow + 12.9996, "nowMillisecondsButton", "1795338012999"},
        // Toward zero, not down.
        {-1.5, "nowSecondsButton", "-1"},
        {-1.2505, "nowMillisecondsButton", "-1250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " at " + std::to_string(c.clock));
        desktop.clock->seconds = c.clock;
        click(c.button);
        // For the ISO button the expected text is the engine's own UTC form of the clock, with the
        // clock as both value and now.
        const QString expected = c.field ? QString::fromLatin1(c.field)
                                         : fromStd(Engine::formatTimestamp({c.clock}, {c.clock}).iso8601UTC);
        EXPECT_EQ(viewModel->timestampInput(), expected);
        EXPECT_EQ(view->inputField()->text(), expected);
        // Rows are checked only for positive clocks; row 0 must equal the clock truncated by the
        // qint64 cast.
        if (c.clock > 0) {
            ASSERT_FALSE(failed());
            EXPECT_EQ(shown()[0], QString::number(static_cast<qint64>(c.clock)));
        }
    }
    // "Now (ms)" then "ISO-8601": the field is replaced each time and the rows follow (the ISO form has
    // whole seconds).
    desktop.clock->seconds = clockNow + 0.25;
    // At clockNow + 0.25 the ms button writes 1795338000250, and row 1 shows it unchanged.
    click("nowMillisecondsButton");
    EXPECT_EQ(view->inputField()->text(), QStringLiteral("1795338000250"));
    EXPECT_EQ(shown()[1], QStringLiteral("1795338000250"));
    // The ISO form drops the .25 second, so after the rows follow it, row 1 reads 1795338000000.
    click("nowISOButton");
    EXPECT_EQ(view->inputField()->text(),
              fromStd(Engine::formatTimestamp({clockNow + 0.25}, {clockNow + 0.25}).iso8601UTC));
    EXPECT_EQ(shown()[0], QStringLiteral("1795338000"));
    EXPECT_EQ(shown()[1], QStringLiteral("1795338000000"));
}

TEST_F(TimestampConverterViewTest, TurkishChangesOnlyTheLastTwoLabelsAndTheRelativeText) {
    const char* const labels[] = {"Unix (s)",       "Unix (ms)", "ISO-8601 UTC",
                                  "ISO-8601 Local", "RFC-2822",  "UTC"};
    // The reference report is parsed at clockNow, so its relativeTR is the text expected after the
    // switch to Turkish.
    input(QStringLiteral("1763800000"));
    const auto report = Engine::parseTimestamp("1763800000", {clockNow});
    const auto en = shown();
    viewModel->setLanguage(VazeLanguage::tr);
    ASSERT_TRUE(waitSettled());
    const auto tr = shown();
    // Rows 0 to 5 keep the same labels and values in both languages.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(label(i), QString::fromLatin1(labels[i]));
        EXPECT_EQ(tr[static_cast<std::size_t>(i)], en[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(label(6), QStringLiteral("Yerel Saat"));
    EXPECT_EQ(label(7), QStringLiteral("Göreceli"));
    // Row 6 only relabels; its value is unchanged, while row 7 switches to the engine's Turkish
    // relative text.
    EXPECT_EQ(tr[6], en[6]);
    EXPECT_EQ(tr[7], fromStd(report.relativeTR));
    EXPECT_EQ(findControl<VevoZov::VazeButton>(view.get(), QStringLiteral("nowSecondsButton"))->text(),
              QStringLiteral("Şimdi (sn)"));
    EXPECT_EQ(findControl<VevoZov::VazeButton>(view.get(), QStringLiteral("nowMillisecondsButton"))->text(),
              QStringLiteral("Şimdi (ms)"));
    // Switching back must restore the English labels and every original value.
    viewModel->setLanguage(VazeLanguage::en);
    ASSERT_TRUE(waitSettled());
    EXPECT_EQ(label(6), QStringLiteral("Local Time"));
    EXPECT_EQ(label(7), QStringLiteral("Relative"));
    EXPECT_EQ(shown(), en);
}

TEST_F(TimestampConverterViewTest, ARowCopiesTheValueItShows) {
    const std::pair<VazeLanguage, const char*> toasts[] = {{VazeLanguage::en, "Copied to clipboard"},
                                                           {VazeLanguage::tr, "Panoya kopyalandı"}};
    input(QStringLiteral("1763800000"));
    const QString iso = fromStd(Engine::parseTimestamp("1763800000", {clockNow}).iso8601UTC);
    for (const auto& [language, toast] : toasts) {
        viewModel->setLanguage(language);
        ASSERT_TRUE(waitSettled());
        // Row 2 is ISO-8601 UTC; the clipboard gets the same text in both languages, and only the
        // toast wording changes.
        VedeRirurTest::click(view->row(2)->copyButton());
        EXPECT_EQ(desktop.clipboard->text, iso);
        EXPECT_EQ(viewModel->toastMessage(), QString::fromUtf8(toast));
        EXPECT_FALSE(viewModel->toastIsError());
    }
    // Before the refresh that follows an edit, a copy writes what the row still shows.
    viewModel->setTimestampInput(QStringLiteral("0"));
    // Called directly with no wait, so the row still holds 1763800000 and that value is what gets
    // copied.
    view->copyRow(0);
    EXPECT_EQ(desktop.clipboard->text, QStringLiteral("1763800000"));
    ASSERT_TRUE(waitSettled());
    // After settling, row 0 shows the new input and the copy follows it.
    VedeRirurTest::click(view->row(0)->copyButton());
    EXPECT_EQ(desktop.clipboard->text, QStringLiteral("0"));
}

TEST_F(TimestampConverterViewTest, TypingWritesTheInputAndALongPasteIsCutAndElided) {
    auto* field = view->inputField();
    field->selectAll();
    // Typing goes through the field, and the view model holds the text at once, before any settle.
    QTest::keyClicks(field, "2026-11-22T09:00:00Z");
    EXPECT_EQ(viewModel->timestampInput(), QStringLiteral("2026-11-22T09:00:00Z"));
    ASSERT_TRUE(waitSettled());
    // The typed ISO string is the instant of clockNow, so row 0 shows its seconds.
    EXPECT_EQ(view->row(0)->valueView()->fullText(), QStringLiteral("1795338000"));

    field->selectAll();
    // The insert is 100001 characters; QLineEdit's default maxLength of 32767 cuts it, and the
    // view model receives the cut text.
    field->insert(QStringLiteral("x") + QString(100000, u'7'));
    EXPECT_EQ(field->text().size(), 32767);
    EXPECT_EQ(viewModel->timestampInput(), field->text());
    ASSERT_TRUE(waitSettled());
    ASSERT_TRUE(failed());
    // The stored failure message quotes the full cut input, but the pill shows an elided copy that
    // keeps both ends and adds an ellipsis.
    EXPECT_EQ(view->failureMessage(), QStringLiteral("Timestamp Error: Unrecognized timestamp format '") +
                                          field->text() +
                                          QStringLiteral("'. Try Unix epoch, ISO-8601, or RFC-2822."));
    auto* pill = view->failurePill();
    const QString shownText = pill->textView()->text();
    EXPECT_TRUE(shownText.startsWith(QStringLiteral("Timestamp Error: Unrecognized")))
        << shownText.toStdString();
    EXPECT_TRUE(shownText.endsWith(QStringLiteral("RFC-2822."))) << shownText.toStdString();
    EXPECT_TRUE(shownText.contains(QChar(0x2026)));
    // The pill's size hint must fit the view, and the page's minimum width stays at or under 1000
    // despite the long message.
    EXPECT_LE(pill->sizeHint().width(), view->width());
    EXPECT_LE(view->minimumSizeHint().width(), 1000) << "the pill never widens the page";

    // Narrower: elided again to the new width.
    view->resize(600, 720);
    // The events are processed so the resize reaches the pill, which elides again to fit 600.
    QCoreApplication::processEvents();
    EXPECT_LE(pill->sizeHint().width(), 600);
}

// ---- Screenshots ----

// docs/screenshots/timestampConverter-en.png and -tr.png: the studio window at its default size with a
// seconds value.
TEST_F(TimestampConverterViewTest, Screenshots) {
    // Each language writes its own image with the same seconds input.
    const std::pair<VazeLanguage, const char*> shots[] = {{VazeLanguage::en, "timestampConverter-en"},
                                                          {VazeLanguage::tr, "timestampConverter-tr"}};
    for (const auto& [language, name] : shots) {
        SCOPED_TRACE(name);
        viewModel->setLanguage(language);
        // The input is set without waiting; the screenshot helper receives the view model and tool
        // identifier and renders the studio itself.
        viewModel->setTimestampInput(QStringLiteral("1763800000"));
        const QImage image = VedeRirurTest::saveStudioScreenshot(
            *viewModel, VedeRirurCore::ToolIdentifier::timestampConverter, QString::fromLatin1(name));
        // 1240 by 780 is the studio window's default size that the screenshots are expected to
        // have.
        EXPECT_EQ(image.size(), QSize(1240, 780));
    }
}

} // namespace
