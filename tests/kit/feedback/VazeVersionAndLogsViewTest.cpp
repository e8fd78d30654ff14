/*
 * Tests the version-and-logs view and the version badge that opens it in a dialog. The fixture
 * clears the feedback settings, points the bundle at a fixture release log, and builds a logger
 * whose version provider always gives v1.4.2 build 57. Tests fill the log either through logger_
 * or by writing lines in the logger's own form with writeLines, then build a view with makeView.
 * They find controls by object name, click them and compare label texts. The file-manager test
 * runs only on a session bus of its own, with a fake file manager started by the test.
 */
#include "feedback/VazeVersionAndLogsView.h"

#include "BidiTestSupport.h"
#include "FeedbackTestSupport.h"
#include "WidgetTestSupport.h"
#include "chrome/VazeWindowSheet.h"
#include "design/VazeBrandMark.h"
#include "design/VazeButton.h"
#include "feedback/DaziRovuziveButton.h"
#include "platform/VazeBundle.h"
#include "platform/VazeWorkspace.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace VevoZov;
namespace fs = std::filesystem;

namespace {

// Shown as "v1.4.2" and "#57" in the chips and as "[v1.4.2#57]" in copied lines.
const VazeAppVersion kVersion{QStringLiteral("1.4.2"), QStringLiteral("57")};

// Builds a release record whose summary is "Fallback " and the version; ("0.9.0", 9) is listed as
// "v0.9.0".
VazeReleaseLogRecord fallbackRecord(const QString& version, std::int64_t build) {
    VazeReleaseLogRecord record;
    record.timestamp = QStringLiteral("2024-12-01T00:00:00Z");
    record.app = QStringLiteral("VedeRirur");
    record.toVersion = version;
    record.toBuild = build;
    record.summary = QStringLiteral("Fallback ") + version;
    return record;
}

class VazeVersionAndLogsViewTest : public VevoZovTest::FeedbackEnvironment {
protected:
    void SetUp() override {
        FeedbackEnvironment::SetUp();
        useFixtureBundle();
        // The version provider always returns kVersion, so each line logged through logger_
        // carries v1.4.2 build 57.
        logger_ = std::make_shared<VazeAppLogger>(
            QStringLiteral("VedeRirur"), std::nullopt, VazeAppLogger::defaultMaxFileBytes,
            VazeAppLogger::defaultMaxRotatedFiles, [] { return kVersion; });
        // The system-log mirror is replaced by one that discards every line.
        logger_->setSystemLogMirror([](VazeLogLevel, const QString&) {});
    }

    // Static and called again by tests that switch the bundle layout back after pointing it
    // elsewhere.
    static void useFixtureBundle() {
        VazeBundle::overrideLayout(
            {toQ(VedeRirurTest::sourceDir() / "tests/kit/feedback/fixtures/version-logs-bundle"),
             std::nullopt});
    }

    // With no onClose the view has no header or ground; the language and fallback records go
    // straight to the view, which is shown at 680 by 540 and waited on until exposed.
    std::unique_ptr<VazeVersionAndLogsView> makeView(const QString& appName = QStringLiteral("VedeRirur"),
                                                     std::function<void()> onClose = {},
                                                     VazeLanguage language = VazeLanguage::en,
                                                     std::vector<VazeReleaseLogRecord> fallback = {}) {
        auto view = std::make_unique<VazeVersionAndLogsView>(appName, kVersion, logger_,
                                                             VazeProductPalette::deepAmber, language,
                                                             std::move(fallback), std::move(onClose));
        view->resize(680, 540);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }

    // The texts of the labels of that name, in list order.
    static QStringList texts(const QWidget* root, const QString& objectName) {
        QStringList found;
        for (const QLabel* label : root->findChildren<QLabel*>(objectName))
            found << label->text();
        return found;
    }

    static void click(const QWidget* root, const QString& objectName) {
        VedeRirurTest::click(VedeRirurTest::findControl<QAbstractButton>(root, objectName));
    }

    // Writes lines of the logger's own form with the given timestamps, oldest first.
    void writeLines(const std::vector<VazeLogEntry>& entries) {
        // QFile::open creates the file but not its folders, so the log folder is made first.
        fs::create_directories(fs::path(logger_->logDirectoryPath().toStdString()));
        QFile file(logger_->currentLogFilePath());
        // ASSERT in a void helper only returns from the helper; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::Append));
        for (const VazeLogEntry& entry : entries)
            file.write(vazeLogLine(entry));
    }

    static VazeLogEntry entry(const QString& timestamp, VazeLogLevel level, const QString& category,
                              const QString& message) {
        // Static, so every entry in the process gets a distinct id: ID-1, ID-2 and so on.
        static int counter = 0;
        return {QStringLiteral("ID-%1").arg(++counter),
                timestamp,
                level,
                category,
                message,
                kVersion.shortVersion,
                kVersion.buildNumber};
    }

    std::shared_ptr<VazeAppLogger> logger_;
};

// Without onClose the header and ground are absent; with it both show, the close button calls it,
// and so does Escape.
TEST_F(VazeVersionAndLogsViewTest, HeaderAndGroundOnlyWithAClose) {
    {
        auto view = makeView();
        EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("versionLogsHeader")), nullptr);
        EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("versionLogsGround")), nullptr);
        // The first card starts at the top of the padded content.
        auto* card = VedeRirurTest::findControl(view.get(), QStringLiteral("versionCard"));
        // With no header above it, the first card sits at the padding offset of 18 on both axes.
        EXPECT_EQ(card->geometry().topLeft(), QPoint(18, 18));
    }
    // A name the kit knows gets that app's brand mark; any other name gets the current app's
    // style.
    const struct {
        QString appName;
        VazeBrandMarkStyle style;
    } cases[] = {
        {QStringLiteral("VedeRirur"), VazeBrandMarkStyle::app(VazeAppIdentity::vedeRirur)},
        {QStringLiteral("Quux Utility Nine"), VazeBrandMarkStyle::currentApp()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.appName.toStdString());
        int closes = 0;
        auto view = makeView(c.appName, [&closes] { ++closes; });
        EXPECT_TRUE(VedeRirurTest::findControl(view.get(), QStringLiteral("versionLogsHeader"))->isVisible());
        EXPECT_TRUE(VedeRirurTest::findControl(view.get(), QStringLiteral("versionLogsGround"))->isVisible());
        EXPECT_EQ(
            VedeRirurTest::findControl<VazeBrandMark>(view.get(), QStringLiteral("versionLogsBrandMark"))
                ->style(),
            c.style);
        EXPECT_EQ(texts(view.get(), QStringLiteral("versionLogsTitle")),
                  QStringList{c.appName + QStringLiteral(" \u00b7 Version & Logs")});

        click(view.get(), QStringLiteral("versionLogsClose"));
        EXPECT_EQ(closes, 1);
        // Escape only reaches an active window, so the window is activated and waited on first.
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        QTest::keyClick(view.get(), Qt::Key_Escape);
        // Click and Escape each call onClose once: 1, then 2.
        EXPECT_EQ(closes, 2);
    }
}

// The close symbol is reached with Tab like the sheet's other controls, named in the sheet's language,
// and pressed with Space or Return.
TEST_F(VazeVersionAndLogsViewTest, TheCloseSymbolTakesTabAndAnswersSpaceAndReturn) {
    // The accessible name must follow the view's language: English "Close", Turkish "Kapat".
    const struct {
        VazeLanguage language;
        const char* name;
    } cases[] = {{VazeLanguage::en, "Close"}, {VazeLanguage::tr, "Kapat"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int closes = 0;
        auto view = makeView(
            QStringLiteral("VedeRirur"), [&closes] { ++closes; }, c.language);
        auto* close =
            VedeRirurTest::findControl<QAbstractButton>(view.get(), QStringLiteral("versionLogsClose"));
        // One owner per case for the focus ring that tabAndPress installs.
        QObject ringOwner;
        ASSERT_TRUE(VevoZovTest::tabAndPress(close, Qt::Key_Space, QString::fromUtf8(c.name), &ringOwner));
        EXPECT_EQ(closes, 1);
        // The second call starts with focus already on the button, so its Tab loop may take no
        // step.
        ASSERT_TRUE(VevoZovTest::tabAndPress(close, Qt::Key_Return, QString::fromUtf8(c.name), &ringOwner));
        EXPECT_EQ(closes, 2);
        // After the key presses the focus ring still marks the close button.
        EXPECT_EQ(VazeFocusRing::currentControl(), close);
    }
}

// The bundle's release log wins over the fallback; the fallback shows in its given order; with
// neither, the empty text shows.
TEST_F(VazeVersionAndLogsViewTest, ReleaseHistoryComesFromTheBundleElseTheFallback) {
    const std::vector<VazeReleaseLogRecord> fallback{fallbackRecord(QStringLiteral("0.9.0"), 9),
                                                     fallbackRecord(QStringLiteral("0.8.0"), 8)};
    const struct {
        const char* name;
        bool bundle;
        std::vector<VazeReleaseLogRecord> fallback;
        QStringList versions;
    } cases[] = {
        {"the application's records in any case, last line first",
         true,
         fallback,
         {QStringLiteral("v1.4.2"), QStringLiteral("v1.4.1"), QStringLiteral("v1.4.0")}},
        {"no release log: the fallback in its order",
         false,
         fallback,
         {QStringLiteral("v0.9.0"), QStringLiteral("v0.8.0")}},
        {"neither", false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets the layout itself, since the previous case may have pointed it elsewhere.
        if (c.bundle)
            useFixtureBundle();
        else
            VazeBundle::overrideLayout({toQ(path() / "empty-bundle"), std::nullopt});
        auto view = makeView(QStringLiteral("VedeRirur"), {}, VazeLanguage::en, c.fallback);
        EXPECT_EQ(texts(view.get(), QStringLiteral("releaseVersion")), c.versions);
        EXPECT_EQ(VedeRirurTest::findControl(view.get(), QStringLiteral("releasesEmpty"))->isVisible(),
                  c.versions.isEmpty());
    }

    // The rows of the fixture: heading, date, summary when not empty, details.
    useFixtureBundle();
    auto view = makeView();
    const auto rows = view->findChildren<QWidget*>(QStringLiteral("releaseRow"));
    // The fixture's release log holds three records.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(texts(rows[0], QStringLiteral("releaseBuild")),
              QStringList{QStringLiteral("Build 57 \u00b7 patch/Fixed")});
    EXPECT_EQ(texts(rows[0], QStringLiteral("releaseDate")), QStringList{QStringLiteral("2025-03-04")});
    EXPECT_EQ(texts(rows[0], QStringLiteral("releaseSummary")),
              QStringList{QStringLiteral("Times of day read from the log's own timestamps.")});
    // An empty summary gives no summary label at all, not an empty one.
    EXPECT_EQ(texts(rows[1], QStringLiteral("releaseSummary")), QStringList{});
    EXPECT_EQ(texts(rows[1], QStringLiteral("releaseDetail")),
              QStringList{QStringLiteral("\u2022 The copy button keeps its label after a second copy.")});
    // The third record has two detail bullets.
    EXPECT_EQ(texts(rows[2], QStringLiteral("releaseDetail")).size(), 2);
}

TEST_F(VazeVersionAndLogsViewTest, ChipsAndTextsFollowTheLanguage) {
    const struct {
        VazeLanguage language;
        QString versionTitle;
        QString summary;
        QString copy;
    } cases[] = {
        {VazeLanguage::en, QStringLiteral("Version:"),
         QStringLiteral("Times of day read from the log's own timestamps."), QStringLiteral("Copy")},
        {VazeLanguage::tr, QStringLiteral("Sürüm:"),
         QStringLiteral("Günün saatleri logun kendi zaman damgalarından okunur."), QStringLiteral("Kopyala")},
    };
    for (const auto& c : cases) {
        // rawValue names the case in failure output.
        SCOPED_TRACE(c.language.rawValue().toStdString());
        auto view = makeView(QStringLiteral("VedeRirur"), {}, c.language);
        auto* versionChip = VedeRirurTest::findControl(view.get(), QStringLiteral("versionChip"));
        auto* buildChip = VedeRirurTest::findControl(view.get(), QStringLiteral("buildChip"));
        EXPECT_EQ(texts(versionChip, QStringLiteral("chipTitle")), QStringList{c.versionTitle});
        EXPECT_EQ(texts(versionChip, QStringLiteral("chipValue")), QStringList{QStringLiteral("v1.4.2")});
        EXPECT_EQ(texts(buildChip, QStringLiteral("chipTitle")), QStringList{QStringLiteral("Build:")});
        EXPECT_EQ(texts(buildChip, QStringLiteral("chipValue")), QStringList{QStringLiteral("#57")});
        // The log file name stays the same in every language.
        EXPECT_EQ(texts(view.get(), QStringLiteral("logFileName")),
                  QStringList{QStringLiteral("vederirur.log")});
        // value(0) gives an empty string when no summary is listed, so the comparison fails
        // instead of indexing past the end.
        EXPECT_EQ(texts(view.get(), QStringLiteral("releaseSummary")).value(0), c.summary);
        EXPECT_EQ(VedeRirurTest::findControl<QAbstractButton>(view.get(), QStringLiteral("logsCopy"))->text(),
                  c.copy);
        auto* feedback =
            VedeRirurTest::findControl<DaziRovuziveButton>(view.get(), QStringLiteral("feedbackButton"));
        // The view's feedback button is the labelled pill; the badge's own one, tested later, is
        // the compact icon.
        EXPECT_EQ(feedback->buttonStyle(), DaziRovuziveButtonStyle::labeledPill);
        EXPECT_EQ(feedback->language(), c.language);
    }
}

// In a mirrored Arabic window the labels that join a word and a number or a symbol read as written: the
// English "Build: #57" chip left to right, the translated version chip in Arabic order (its title on the
// right), and the level filters "INFO+" and "WARN+" with the plus after the word.
TEST_F(VazeVersionAndLogsViewTest, MixedLabelsReadInOrderInArabic) {
    // The second layout entry points at the source resources so the Arabic translation can be
    // read.
    VazeBundle::overrideLayout(
        {toQ(VedeRirurTest::sourceDir() / "tests/kit/feedback/fixtures/version-logs-bundle"),
         toQ(VedeRirurTest::sourceDir() / "resources")});
    // Called after the layout changes and before the view is built.
    resetSharedStore();
    auto view = makeView(QStringLiteral("VedeRirur"), {}, VazeLanguage::ar);
    view->setLayoutDirection(Qt::RightToLeft);
    // Layout requests are flushed and events run so that geometry reflects the right-to-left
    // direction before it is measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    // True when the title's centre is left of the value's, both in the chip's coordinates.
    const auto titleLeftOfValue = [&](const char* chipName) {
        auto* chip = VedeRirurTest::findControl(view.get(), QString::fromLatin1(chipName));
        auto* title = VedeRirurTest::findControl(chip, QStringLiteral("chipTitle"));
        auto* value = VedeRirurTest::findControl(chip, QStringLiteral("chipValue"));
        return title->geometry().center().x() < value->geometry().center().x();
    };
    EXPECT_TRUE(titleLeftOfValue("buildChip")) << "Build: #57";
    // Unless the first chip title is Arabic text, the order check for the version chip proves
    // nothing.
    ASSERT_TRUE(texts(view.get(), QStringLiteral("chipTitle")).value(0).isRightToLeft()) << "translated";
    EXPECT_FALSE(titleLeftOfValue("versionChip")) << "Arabic order";
    // "ERROR" carries no symbol, so it checks the word alone reads unchanged.
    for (const auto& [name, label] :
         {std::pair{"logFilterInfo", "INFO+"}, std::pair{"logFilterWarn", "WARN+"},
          std::pair{"logFilterError", "ERROR"}}) {
        auto* segment = VedeRirurTest::findControl<QAbstractButton>(view.get(), QString::fromLatin1(name));
        EXPECT_EQ(VedeRirurTest::visualOrder(segment->text(), segment->layoutDirection(), segment->font()),
                  QString::fromLatin1(label));
    }
}

// Five lines at four levels are logged before the view is built, so the first load lists all of
// them, newest first.
TEST_F(VazeVersionAndLogsViewTest, FilterListsTheLevelAndAboveNewestFirst) {
    logger_->debug(QStringLiteral("d1"), QStringLiteral("c"));
    logger_->info(QStringLiteral("i1"), QStringLiteral("c"));
    logger_->warn(QStringLiteral("w1"), QStringLiteral("c"));
    logger_->error(QStringLiteral("e1"), QStringLiteral("c"));
    logger_->info(QStringLiteral("i2"), QStringLiteral("c"));
    auto view = makeView();
    EXPECT_EQ(texts(view.get(), QStringLiteral("logMessage")), (QStringList{"i2", "e1", "w1", "i1", "d1"}));

    // Segments are clicked out of level order so each is reached from a different previous filter;
    // the level column follows the same rows as the messages.
    const struct {
        const char* segment;
        QStringList messages;
        QStringList levels;
    } cases[] = {
        {"logFilterWarn", {"e1", "w1"}, {"ERROR", "WARN"}},
        {"logFilterAll", {"i2", "e1", "w1", "i1", "d1"}, {"INFO", "ERROR", "WARN", "INFO", "DEBUG"}},
        {"logFilterError", {"e1"}, {"ERROR"}},
        {"logFilterInfo", {"i2", "e1", "w1", "i1"}, {"INFO", "ERROR", "WARN", "INFO"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segment);
        click(view.get(), QString::fromLatin1(c.segment));
        EXPECT_TRUE(VedeRirurTest::findControl<QAbstractButton>(view.get(), QString::fromLatin1(c.segment))
                        ->isChecked());
        EXPECT_EQ(texts(view.get(), QStringLiteral("logMessage")), c.messages);
        EXPECT_EQ(texts(view.get(), QStringLiteral("logLevel")), c.levels);
    }

    // New lines appear on Refresh, not before.
    logger_->error(QStringLiteral("e2"), QStringLiteral("c"));
    EXPECT_EQ(texts(view.get(), QStringLiteral("logMessage")).value(0), QStringLiteral("i2"));
    click(view.get(), QStringLiteral("logsRefresh"));
    EXPECT_EQ(texts(view.get(), QStringLiteral("logMessage")).value(0), QStringLiteral("e2"));
}

TEST_F(VazeVersionAndLogsViewTest, ListShowsTheNewest120AndCopyPutsTheNewest250OldestFirst) {
    for (int i = 0; i < 300; ++i)
        logger_->info(QStringLiteral("line %1").arg(i), QStringLiteral("bulk"));
    auto view = makeView();
    const QStringList shown = texts(view.get(), QStringLiteral("logMessage"));
    ASSERT_EQ(shown.size(), 120);
    EXPECT_EQ(shown.first(), QStringLiteral("line 299"));
    EXPECT_EQ(shown.last(), QStringLiteral("line 180"));

    auto* copy = VedeRirurTest::findControl<QAbstractButton>(view.get(), QStringLiteral("logsCopy"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int newest = 299 + round;
        // A stale text first, so an unchanged clipboard would show.
        QApplication::clipboard()->setText(QStringLiteral("stale"));
        VedeRirurTest::click(copy);
        const QString copied = QApplication::clipboard()->text();
        EXPECT_FALSE(copied.endsWith(QLatin1Char('\n')));
        const QStringList lines = copied.split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 250);
        EXPECT_TRUE(
            lines.first().endsWith(QStringLiteral("] [INFO] [v1.4.2#57] [bulk] line %1").arg(newest - 249)))
            << lines.first().toStdString();
        EXPECT_TRUE(lines.last().endsWith(QStringLiteral("[bulk] line %1").arg(newest)))
            << lines.last().toStdString();
        EXPECT_TRUE(lines.last().startsWith(QLatin1Char('[')));
        // The label reads Copied after the first copy and still after the second.
        EXPECT_EQ(copy->text(), QStringLiteral("Copied"));
        EXPECT_TRUE(view->hasCopied());
        // No Refresh follows, so the second round shows the copy reads the log itself, not the
        // listed rows.
        logger_->info(QStringLiteral("line %1").arg(newest + 1), QStringLiteral("bulk"));
    }
}

// A copy that finds no lines leaves the clipboard and the label alone, whether the filter or the
// log is empty.
TEST_F(VazeVersionAndLogsViewTest, CopyWithNothingListedLeavesTheClipboardAlone) {
    logger_->info(QStringLiteral("only info"), QStringLiteral("c"));
    auto view = makeView();
    auto* copy = VedeRirurTest::findControl<QAbstractButton>(view.get(), QStringLiteral("logsCopy"));
    EXPECT_TRUE(copy->isEnabled());

    // A filter that lists nothing.
    click(view.get(), QStringLiteral("logFilterError"));
    EXPECT_TRUE(texts(view.get(), QStringLiteral("logMessage")).isEmpty());
    // The filter lists nothing, so Copy is disabled and the click below has no effect.
    EXPECT_FALSE(copy->isEnabled());
    QApplication::clipboard()->setText(QStringLiteral("before"));
    VedeRirurTest::click(copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(copy->text(), QStringLiteral("Copy"));
    EXPECT_FALSE(view->hasCopied());

    // The log emptied behind a list that still shows a line: the copy finds nothing and keeps the clipboard.
    click(view.get(), QStringLiteral("logFilterAll"));
    // The info line is listed again, so Copy is enabled.
    EXPECT_TRUE(copy->isEnabled());
    // The log is emptied while the list still shows its line; the copy reads the emptied log.
    logger_->clear();
    VedeRirurTest::click(copy);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(copy->text(), QStringLiteral("Copy"));
}

// Each timestamp form maps to the time of day shown in its row, and texts that look like markup
// show as written.
TEST_F(VazeVersionAndLogsViewTest, RowsShowTheTimeOfDayAndTheirTextsAsPlainText) {
    const struct {
        QString timestamp;
        // A full timestamp and a bare time both drop the fraction; a date with nothing after "T"
        // gives no time; "10:11" and "T09:08" keep hours and minutes.
        QString time;
    } cases[] = {
        {QStringLiteral("2025-03-04T10:11:12.345Z"), QStringLiteral("10:11:12")},
        {QStringLiteral("10:11:12.5"), QStringLiteral("10:11:12")},
        {QStringLiteral("2025-03-04T"), QString()},
        {QStringLiteral("10:11"), QStringLiteral("10:11")},
        {QStringLiteral("T09:08"), QStringLiteral("09:08")},
    };
    std::vector<VazeLogEntry> lines;
    for (const auto& c : cases)
        lines.push_back(
            entry(c.timestamp, VazeLogLevel::warn, QStringLiteral("net"), QStringLiteral("<b>x</b>")));
    writeLines(lines);
    auto view = makeView();

    const auto rows = view->findChildren<QWidget*>(QStringLiteral("logRow"));
    ASSERT_EQ(rows.size(), static_cast<qsizetype>(std::size(cases)));
    // Newest (last written) first.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Rows are newest first, so row i matches case count minus 1 minus i.
        const auto& c = cases[std::size(cases) - 1 - i];
        SCOPED_TRACE(c.timestamp.toStdString());
        EXPECT_EQ(VazeVersionAndLogsView::timeOfDay(c.timestamp), c.time);
        EXPECT_EQ(texts(rows[i], QStringLiteral("logTime")), QStringList{c.time});
    }
    auto* message = VedeRirurTest::findControl<QLabel>(rows[0], QStringLiteral("logMessage"));
    EXPECT_EQ(message->text(), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(message->textFormat(), Qt::PlainText);
    EXPECT_TRUE(message->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_TRUE(message->wordWrap());
    EXPECT_EQ(texts(rows[0], QStringLiteral("logCategory")), QStringList{QStringLiteral("[net]")});
    // Every label in the view, not only the message, uses plain text.
    for (const QLabel* label : view->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}

// A message or a category with no spaces (a path, a URL, a token) wraps within its own cell at any
// character: the row is as tall as the wrapped lines, no cell reaches into another or past its row, the
// rows below start after it, and the text copies as it stands.
TEST_F(VazeVersionAndLogsViewTest, AMessageOrCategoryWithoutSpacesBreaksAnywhereWithinItsCell) {
    // 160 'a' and 120 'Z' with no spaces give the URL no place to break at a word.
    const QString url = QStringLiteral("https://updates.example.org/") + QString(160, u'a') +
                        QStringLiteral("?token=") + QString(120, u'Z');
    const QString path = QStringLiteral("/home/user/.local/share/VedeRirur/") + QString(90, u'p') +
                         QStringLiteral("/config.json");
    const QString category = QStringLiteral("networkclientconnectionpool");
    // Written oldest first, so rows[0] holds the URL with the long category and rows[2] holds the
    // path.
    writeLines(
        {entry(QStringLiteral("2025-03-04T10:11:10Z"), VazeLogLevel::info, QStringLiteral("files"), path),
         entry(QStringLiteral("2025-03-04T10:11:11Z"), VazeLogLevel::warn, QStringLiteral("net"),
               QStringLiteral("short")),
         entry(QStringLiteral("2025-03-04T10:11:12Z"), VazeLogLevel::error, category, url)});
    auto view = makeView();
    // The narrower 520 forces more lines in the same cells.
    for (const int width : {680, 520}) {
        SCOPED_TRACE(width);
        view->resize(width, 540);
        // Six rounds of posted layout requests let the nested layouts settle one level per round.
        for (int level = 0; level < 6; ++level)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        // Painted, so each document holds the lines drawn.
        view->grab();
        const auto rows = view->findChildren<QWidget*>(QStringLiteral("logRow"));
        ASSERT_EQ(rows.size(), 3);
        // Each row ends above the next one's top, so no wrapped row runs into the one below.
        for (qsizetype i = 0; i + 1 < rows.size(); ++i)
            EXPECT_LT(rows[i]->geometry().bottom(), rows[i + 1]->geometry().top()) << "rows " << i;
        const QWidget* card = rows[0]->parentWidget();
        for (const QWidget* row : rows) {
            EXPECT_LE(row->geometry().right(), card->width()) << "the row stays inside its card";
            // A null rect has right() of -1, so the first cell passes the order check at any left
            // of 0 or more.
            QRect previous;
            for (const char* name : {"logTime", "logLevel", "logCategory", "logMessage"}) {
                SCOPED_TRACE(name);
                auto* cell = VedeRirurTest::findControl<QLabel>(row, QString::fromLatin1(name));
                const QRect inRow = cell->geometry();
                EXPECT_GE(inRow.left(), previous.right())
                    << "after the cell before it " << inRow.x() << "," << inRow.width() << " prev "
                    << previous.x() << "," << previous.width();
                EXPECT_LE(inRow.right(), row->width()) << "inside its row";
                EXPECT_LE(inRow.bottom(), row->height()) << "inside its row";
                previous = inRow;
                // Only labels that hold a text document are checked for their drawn lines.
                if (auto* document = cell->findChild<QTextDocument*>()) {
                    // The lines painted are the lines measured.
                    EXPECT_LE(document->idealWidth(), cell->width() + 1) << "no line runs past the cell";
                    EXPECT_LE(document->size().height(), cell->height() + 1) << "every line inside the cell";
                }
            }
        }
        const QLabel* message = VedeRirurTest::findControl<QLabel>(rows[0], QStringLiteral("logMessage"));
        const QLabel* wrapped = VedeRirurTest::findControl<QLabel>(rows[0], QStringLiteral("logCategory"));
        const int line = QFontMetrics(message->font()).height();
        // The URL needs at least four lines at either width.
        EXPECT_GE(message->height(), 4 * line) << "the URL took several lines";
        EXPECT_GE(wrapped->height(), 2 * QFontMetrics(wrapped->font()).height()) << "so did the category";
        // The URL message is the tallest cell, so the row is its height plus the row layout's top
        // and bottom margins.
        EXPECT_EQ(rows[0]->height(), rows[0]->layout()->contentsMargins().top() + message->height() +
                                         rows[0]->layout()->contentsMargins().bottom())
            << "the row is as tall as its tallest cell";
        // rows[2] is the path, which also wraps to two lines or more.
        EXPECT_GE(VedeRirurTest::findControl<QLabel>(rows[2], QStringLiteral("logMessage"))->height(),
                  2 * line);
    }
    // Selected whole, the message is the text logged, with nothing put in where it breaks.
    auto* message = VedeRirurTest::findControl<QLabel>(
        view->findChildren<QWidget*>(QStringLiteral("logRow"))[0], QStringLiteral("logMessage"));
    // Selecting the whole URL returns it unchanged: breaks add no characters.
    message->setSelection(0, static_cast<int>(url.size()));
    EXPECT_EQ(message->selectedText(), url);
}

// In every shipped language the logs card's title reads whole on one line beside the level filter, at the
// sheet's width: Arabic's "Rotating Runtime Logs" among them.
TEST_F(VazeVersionAndLogsViewTest, TheLogsTitleReadsOnOneLineInEveryLanguage) {
    // Same layout as the Arabic test, with the resources folder given as a converted path string.
    VazeBundle::overrideLayout(
        {toQ(VedeRirurTest::sourceDir() / "tests/kit/feedback/fixtures/version-logs-bundle"),
         QString::fromStdString((VedeRirurTest::sourceDir() / "resources").string())});
    resetSharedStore();
    // Every language the kit lists, English included.
    for (const VazeLanguage language : VazeLanguage::allCases()) {
        SCOPED_TRACE(language.rawValue().toStdString());
        auto view = makeView(
            QStringLiteral("VedeRirur"), [] {}, language);
        for (int level = 0; level < 6; ++level)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* title = VedeRirurTest::findControl<QLabel>(view.get(), QStringLiteral("logsCardTitle"));
        const QWidget* filter = VedeRirurTest::findControl(view.get(), QStringLiteral("logFilter"));
        ASSERT_FALSE(title->text().isEmpty());
        // Other languages must show the pack's translation, not fall back to the English title.
        if (language != VazeLanguage::en) {
            EXPECT_NE(title->text(), QStringLiteral("Rotating Runtime Logs")) << "the pack's own words";
        }
        const QFontMetrics metrics(title->font());
        EXPECT_FALSE(title->wordWrap());
        // Under two line heights means the title sits on one line.
        EXPECT_LT(title->height(), 2 * metrics.height()) << "one line";
        // The full text fits the label's width, so nothing is elided.
        EXPECT_LE(metrics.horizontalAdvance(title->text()), title->width()) << "whole";
        // Beside the filter, on the same line, neither over the other.
        const QRect titleArea(title->mapTo(view.get(), QPoint()), title->size());
        const QRect filterArea(filter->mapTo(view.get(), QPoint()), filter->size());
        EXPECT_FALSE(titleArea.intersects(filterArea));
        // Two pixels of slack between the vertical centres.
        EXPECT_NEAR(titleArea.center().y(), filterArea.center().y(), 2);
    }
}

TEST_F(VazeVersionAndLogsViewTest, ClearRemovesTheLogFilesAndShowsTheEmptyText) {
    logger_->info(QStringLiteral("kept until cleared"), QStringLiteral("c"));
    // Two rotated files beside the current one, so clearing must remove more than the current
    // file.
    for (int n = 1; n <= 2; ++n)
        std::ofstream(logger_->rotatedLogFilePath(n).toStdString()) << "old\n";
    auto view = makeView();
    // The empty text stays hidden while a line is listed.
    EXPECT_FALSE(VedeRirurTest::findControl(view.get(), QStringLiteral("logsEmpty"))->isVisible());

    click(view.get(), QStringLiteral("logsClear"));
    EXPECT_FALSE(fs::exists(logger_->currentLogFilePath().toStdString()));
    for (int n = 1; n <= 2; ++n)
        EXPECT_FALSE(fs::exists(logger_->rotatedLogFilePath(n).toStdString())) << n;
    EXPECT_TRUE(view->findChildren<QWidget*>(QStringLiteral("logRow")).isEmpty());
    EXPECT_TRUE(VedeRirurTest::findControl(view.get(), QStringLiteral("logsEmpty"))->isVisible());
    EXPECT_EQ(texts(view.get(), QStringLiteral("logsEmpty")),
              QStringList{QStringLiteral("No runtime log entries match the filter yet.")});
}

// Showing the view again reloads the log but keeps its filter and copied state; a new view starts
// with All and Copy.
TEST_F(VazeVersionAndLogsViewTest, EveryShowingReloadsAndANewViewStartsAfresh) {
    logger_->info(QStringLiteral("first"), QStringLiteral("c"));
    logger_->warn(QStringLiteral("second"), QStringLiteral("c"));
    {
        auto view = makeView();
        click(view.get(), QStringLiteral("logFilterWarn"));
        click(view.get(), QStringLiteral("logsCopy"));
        logger_->warn(QStringLiteral("third"), QStringLiteral("c"));
        // Hide then show reloads: the Warn filter still hides the info line "first", and the new
        // "third" is listed.
        view->hide();
        view->show();
        EXPECT_EQ(texts(view.get(), QStringLiteral("logMessage")), (QStringList{"third", "second"}));
        EXPECT_EQ(VedeRirurTest::findControl<QAbstractButton>(view.get(), QStringLiteral("logsCopy"))->text(),
                  QStringLiteral("Copied"));
    }
    auto fresh = makeView();
    // The All segment stands for the debug level, the lowest.
    EXPECT_EQ(fresh->minimumLevel(), VazeLogLevel::debug);
    EXPECT_TRUE(VedeRirurTest::findControl<QAbstractButton>(fresh.get(), QStringLiteral("logFilterAll"))
                    ->isChecked());
    EXPECT_EQ(VedeRirurTest::findControl<QAbstractButton>(fresh.get(), QStringLiteral("logsCopy"))->text(),
              QStringLiteral("Copy"));
    EXPECT_EQ(texts(fresh.get(), QStringLiteral("logMessage")), (QStringList{"third", "second", "first"}));
}

// Folder makes the log folder when nothing has been logged yet, then opens its URL.
TEST_F(VazeVersionAndLogsViewTest, FolderBeforeAnyLineCreatesAndOpensTheFolder) {
    QList<QUrl> opened;
    VazeWorkspace::setUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    // The guard puts back the default opener when the test ends, also after a failed ASSERT.
    auto restore = qScopeGuard([] { VazeWorkspace::setUrlOpener({}); });
    auto view = makeView();
    // Nothing has been logged, so the folder is not there yet.
    ASSERT_FALSE(fs::exists(logger_->logDirectoryPath().toStdString()));
    click(view.get(), QStringLiteral("logsFolder"));
    EXPECT_TRUE(fs::is_directory(logger_->logDirectoryPath().toStdString()));
    EXPECT_EQ(opened, QList<QUrl>{logger_->logDirectoryURL()});
}

// With the last flag false the badge has no feedback button; with it true it has a compact icon
// one.
TEST_F(VazeVersionAndLogsViewTest, BadgeOpensAFreshViewInItsOwnDialog) {
    const struct {
        VazeLanguage language;
        QString tip;
    } tips[] = {
        {VazeLanguage::en, QStringLiteral("Version v2.0.1 (9) — Click to view Release History & Logs")},
        {VazeLanguage::tr,
         QStringLiteral("Sürüm v2.0.1 (9) — Sürüm Geçmişi ve Logları görmek için tıklayın")},
    };
    const VazeAppVersion version{QStringLiteral("2.0.1"), QStringLiteral("9")};
    for (const auto& t : tips) {
        VazeVersionBadgeButton badge(QStringLiteral("VedeRirur"), version, logger_,
                                     VazeProductPalette::deepAmber, t.language, true, false);
        EXPECT_EQ(badge.badgeButton()->toolTip(), t.tip);
        EXPECT_EQ(badge.feedbackButton(), nullptr);
    }

    QWidget window;
    // A null logger makes the badge use the shared logger of the app name; the window owns the
    // badge.
    auto* badge =
        new VazeVersionBadgeButton(QStringLiteral("VedeRirur"), version, nullptr,
                                   VazeProductPalette::deepAmber, VazeLanguage::en, true, true, &window);
    EXPECT_EQ(badge->logger(), VazeAppLogger::shared(QStringLiteral("VedeRirur")));
    ASSERT_NE(badge->feedbackButton(), nullptr);
    EXPECT_EQ(badge->feedbackButton()->buttonStyle(), DaziRovuziveButtonStyle::compactIcon);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Two rounds: the second sheet's filter is back on All although the first round picked Error,
    // so each click builds a new view.
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        VedeRirurTest::click(badge->badgeButton());
        QPointer<QDialog> sheet = badge->sheet();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
        EXPECT_GE(sheet->minimumWidth(), 720);
        EXPECT_GE(sheet->minimumHeight(), 560);
        auto* view = sheet->findChild<VazeVersionAndLogsView*>();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(
            VedeRirurTest::findControl<QAbstractButton>(view, QStringLiteral("logFilterAll"))->isChecked());
        click(view, QStringLiteral("logFilterError"));
        click(view, QStringLiteral("versionLogsClose"));
        // Close destroys the dialog, which nulls the QPointer; the badge then reports no sheet.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sheet; })) << "the sheet closed";
        EXPECT_EQ(badge->sheet(), nullptr);
    }
}

TEST_F(VazeVersionAndLogsViewTest, Screenshot) {
    // One line per level, oldest first.
    std::vector<VazeLogEntry> lines{
        entry(QStringLiteral("2025-03-04T09:58:02.114Z"), VazeLogLevel::info, QStringLiteral("lifecycle"),
              QStringLiteral("Studio launched")),
        entry(QStringLiteral("2025-03-04T10:02:45.520Z"), VazeLogLevel::debug, QStringLiteral("detector"),
              QStringLiteral("Clipboard text recognised as JSON (2.4 KB)")),
        entry(QStringLiteral("2025-03-04T10:07:31.008Z"), VazeLogLevel::warn, QStringLiteral("settings"),
              QStringLiteral(
                  "Settings file had an unknown key \"legacyTheme\"; it was ignored and will be dropped "
                  "on the next save")),
        entry(QStringLiteral("2025-03-04T10:11:12.345Z"), VazeLogLevel::error, QStringLiteral("hotkeys"),
              QStringLiteral("Super+Alt+P is taken by another application")),
    };
    writeLines(lines);
    for (const VazeLanguage language : {VazeLanguage::en, VazeLanguage::tr}) {
        // As the studio shows it: inside its window, in a sheet over the dimmed content.
        const QSize panel(680, 600);
        QWidget host;
        // The host leaves VazeWindowSheet::margin on each side of the 680 by 600 panel.
        host.resize(panel + QSize(2, 2) * VazeWindowSheet::margin);
        auto* view = new VazeVersionAndLogsView(QStringLiteral("VedeRirur"), kVersion, logger_,
                                                VazeProductPalette::deepAmber, language, {}, [] {});
        view->setGroundVisible(false);
        auto* sheet = new VazeWindowSheet(view, panel, VazeProductPalette::deepAmber, &host);
        host.show();
        sheet->present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        // The rows' layouts settle through posted layout requests, one level at a time.
        for (int level = 0; level < 6; ++level)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(VedeRirurTest::saveScreenshots(&host, VedeRirurTest::screenshotFolder(),
                                                   QStringLiteral("version-logs-") + language.rawValue()));
    }
}

// Runs in kit_tests_file_manager, on a session bus of its own: a fake file manager owns its name there.
class VazeVersionAndLogsFileManagerTest : public VazeVersionAndLogsViewTest {};

// The fake file manager prints "ready", then one line per request; Folder must ask it to show the
// current log file and must not use the URL opener.
TEST_F(VazeVersionAndLogsFileManagerTest, FolderAsksTheFileManagerToShowTheLogFile) {
    if (!qEnvironmentVariableIsSet("VEDERIRUR_OWN_SESSION_BUS"))
        GTEST_SKIP() << "runs on a session bus of its own (ctest -R kit_tests_file_manager)";
    QProcess fileManager;
    fileManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    fileManager.start(QStringLiteral(VEDERIRUR_FAKE_FILE_MANAGER), {});
    auto stop = qScopeGuard([&fileManager] {
        fileManager.kill();
        fileManager.waitForFinished();
    });
    // Waits up to 10 s for the fake file manager's first line.
    ASSERT_TRUE(fileManager.waitForReadyRead(10000));
    ASSERT_EQ(fileManager.readLine().trimmed(), QByteArray("ready"));

    QList<QUrl> opened;
    VazeWorkspace::setUrlOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    auto restore = qScopeGuard([] { VazeWorkspace::setUrlOpener({}); });
    logger_->info(QStringLiteral("something to show"), QStringLiteral("c"));
    auto view = makeView();
    click(view.get(), QStringLiteral("logsFolder"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fileManager.canReadLine(); })) << "the file manager was asked";
    EXPECT_EQ(QString::fromUtf8(fileManager.readLine().trimmed()),
              QStringLiteral("show ") + logger_->currentLogFileURL().toString(QUrl::FullyEncoded));
    // Lets queued events run so that an opener call made late would show in opened before the
    // check.
    QTest::qWait(0);
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
