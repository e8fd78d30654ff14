/*
 * Tests the shared tool widgets with GoogleTest and Qt's test tools: hover tracking, the bound
 * code editor, the code output with its step-by-step feed, copy rows, status and stat pills, the
 * version pill and the tool header. Two small QObjects stand in for view-model state. TextHolder
 * backs a text binding made by bind(), and StudioState::model() wraps its language and favourites
 * into a ToolHeaderModel of lambdas plus a hook on its changed signal. Each test builds a widget,
 * finds its children by object name with findControl, and drives them with hover, type and click
 * helpers. It then checks text, geometry, colours or signal counts. The last test lays every
 * component on one board for each language and saves screenshots.
 */
#include "widgets/SharedToolComponents.h"

#include "WidgetTestSupport.h"
#include "widgets/GlassTextEditor.h"
#include "widgets/GlassTextViewer.h"

#include "design/VazeButton.h"
#include "design/VazeFlowLayout.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSymbolLabel.h"
#include "design/VazeVersionBadge.h"
#include "foundation/VazeAppVersion.h"
#include "localization/VazeLocalizationStore.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <set>

using namespace VevoZov;
using VedeRirurCore::ToolIdentifier;
using VedeRirurTest::findControl;

namespace {

// A single string property with a change signal and a write counter, so a test can tell whether a
// widget wrote back to its model.
class TextHolder : public QObject {
    Q_OBJECT

public:
    const QString& text() const { return text_; }
    // Every call is counted, including one that passes the current text. A widget echoing an
    // unchanged value back would therefore still show up in writes, even though no signal fires
    // for it.
    void setText(const QString& text) {
        ++writes;
        if (text_ == text)
            return;
        text_ = text;
        Q_EMIT textChanged();
    }
    // Notifies without a change, as a view model does when it republishes a value.
    void republish() { Q_EMIT textChanged(); }

    // Public so tests can read it before and after an action and compare the difference.
    int writes = 0;

Q_SIGNALS:
    void textChanged();

private:
    QString text_;
};

// Language and favourites with one change signal, standing in for the studio's state.
class StudioState : public QObject {
    Q_OBJECT

public:
    // Public and set directly by the screenshot test, which skips the changed signal because no
    // header is connected yet at that point.
    VazeLanguage language = VazeLanguage::en;
    std::set<ToolIdentifier> favorites;

    void setLanguage(VazeLanguage value) {
        language = value;
        Q_EMIT changed();
    }
    // erase returns 0 when the tool was absent, and that is when it gets inserted, so two calls
    // restore the starting set. changed is emitted either way.
    void toggle(ToolIdentifier tool) {
        if (!favorites.erase(tool))
            favorites.insert(tool);
        Q_EMIT changed();
    }
    // Every lambda captures this, so the state must outlive any header built from the model; the
    // tests declare it first for that reason. The connect hook passes the receiver as the context
    // object, so Qt drops the connection when that receiver is destroyed.
    ToolHeaderModel model() {
        return {[this] { return language; }, [this](ToolIdentifier tool) { return favorites.contains(tool); },
                [this](ToolIdentifier tool) { toggle(tool); },
                [this](QObject* receiver, std::function<void()> slot) {
                    QObject::connect(this, &StudioState::changed, receiver, std::move(slot));
                }};
    }

Q_SIGNALS:
    void changed();
};

// The editor reads through text, writes through setText and listens on textChanged, so the holder
// must outlive the widget the binding goes into.
GlassTextBinding bind(TextHolder& holder) {
    return GlassTextBinding::of(&holder, &TextHolder::text, &TextHolder::setText, &TextHolder::textChanged);
}

TEST(ToolHoverState, StartsFalseAndFollowsEnterAndLeave) {
    QWidget row;
    auto* hover = new ToolHoverState(&row);
    // The spy exists before the first hover, so it counts both transitions: one for enter and one
    // for leave, giving 2.
    QSignalSpy changed(hover, &ToolHoverState::isHoveredChanged);
    EXPECT_FALSE(hover->isHovered());
    VedeRirurTest::hover(&row);
    EXPECT_TRUE(hover->isHovered());
    VedeRirurTest::hover(&row, false);
    EXPECT_FALSE(hover->isHovered());
    EXPECT_EQ(changed.count(), 2);
}

TEST(VedeRirurAccent, IsTheDeepAmberAccent) {
    // Pins the exact RGB value, so any change to the accent colour has to be made here as well.
    EXPECT_EQ(vedeRirurAccent(), QColor(0xff, 0xa9, 0x5c));
}

TEST(GlassCodeEditor, BindsTwoWaysAndKeepsCursorAndUndoForTheSameText) {
    TextHolder model;
    // The text is set before the editor exists, so the next check shows that the editor takes its
    // starting value from the binding.
    model.setText(QStringLiteral("{\"a\": 1}"));
    GlassCodeEditor editor(QStringLiteral("Input"), bind(model), 120);
    GlassTextEditor* edit = findControl<GlassTextEditor>(&editor, QStringLiteral("codeEditorText"));
    EXPECT_EQ(edit->text(), model.text());
    // The caption is shown in upper case: "Input" is displayed as "INPUT".
    EXPECT_EQ(findControl<QLabel>(&editor, QStringLiteral("caption"))->text(), QStringLiteral("INPUT"));
    // With no factory for trailing actions, none are created.
    EXPECT_EQ(editor.trailingActions(), nullptr);
    EXPECT_GE(findControl<QWidget>(&editor, QStringLiteral("well"))->minimumHeight(), 120);

    // Typing reaches the property.
    edit->setCursorPosition(edit->text().size());
    // The cursor was moved to the end first, so " x" is appended and yields "{\"a\": 1} x" rather
    // than being inserted at the start.
    VedeRirurTest::type(edit, QStringLiteral(" x"));
    EXPECT_EQ(model.text(), QStringLiteral("{\"a\": 1} x"));

    // The same text published again leaves cursor and undo alone.
    const qsizetype cursor = edit->cursorPosition();
    // This emits textChanged with an unchanged value. Rewriting the editor here would move the
    // cursor and clear its undo history, so the editor has to compare before it writes.
    model.republish();
    EXPECT_EQ(edit->cursorPosition(), cursor);
    EXPECT_TRUE(edit->isUndoAvailable());

    // An outside change rewrites the editor, without echoing back to the setter.
    const int writes = model.writes;
    model.setText(QStringLiteral("[1, 2]"));
    EXPECT_EQ(edit->text(), QStringLiteral("[1, 2]"));
    // The single extra write is the test's own setText call. An editor that pushed the new text
    // back through the setter would make the count writes + 2.
    EXPECT_EQ(model.writes, writes + 1);

    // Non-ASCII text goes through the same path.
    edit->setCursorPosition(edit->text().size());
    // Turkish letters go through the same typing path, so the binding is checked beyond ASCII.
    VedeRirurTest::type(edit, QString::fromUtf8(" ığü"));
    EXPECT_EQ(model.text(), QString::fromUtf8("[1, 2] ığü"));
}

TEST(GlassCodeEditor, EmptyTextShowsAnEmptyWellAndTrailingActionsSitInTheCaptionRow) {
    TextHolder model;
    // The factory's button is what trailingActions later reports. The object name lets the test
    // find it among the editor's children.
    GlassCodeEditor editor(QStringLiteral("Payload"), bind(model), 90, [] {
        auto* button = new VazeButton(QStringLiteral("Sample"), VazeGlassButtonStyle{false});
        button->setObjectName(QStringLiteral("sampleButton"));
        return button;
    });
    // Resizing and showing make the layout assign real geometry before any positions are compared.
    editor.resize(400, 200);
    editor.show();
    EXPECT_TRUE(findControl<GlassTextEditor>(&editor, QStringLiteral("codeEditorText"))->text().isEmpty());
    auto* sample = findControl<VazeButton>(&editor, QStringLiteral("sampleButton"));
    auto* caption = findControl<QLabel>(&editor, QStringLiteral("caption"));
    EXPECT_EQ(editor.trailingActions(), sample);
    // Within 2 pixels the button is centred on the caption row and sits to its right, rather than
    // on a row of its own.
    EXPECT_NEAR(sample->geometry().center().y(), caption->geometry().center().y(), 2);
    EXPECT_GT(sample->geometry().left(), caption->geometry().right());
    EXPECT_GE(findControl<QWidget>(&editor, QStringLiteral("well"))->height(), 90);
}

TEST(GlassCodeOutput, EmptyTextSpaceAndCopyButton) {
    struct Case {
        QString content;
        QString shown;
    };
    // A null string shows an em-dash placeholder. A lone space counts as content and is shown as
    // given, and newlines and tabs are kept unchanged.
    for (const Case& c :
         {Case{QString(), QStringLiteral("\u2014")}, Case{QStringLiteral(" "), QStringLiteral(" ")},
          Case{QStringLiteral("a\n\tb"), QStringLiteral("a\n\tb")}}) {
        SCOPED_TRACE(c.content.toStdString());
        GlassCodeOutput output(QStringLiteral("Result"), c.content);
        EXPECT_EQ(findControl<GlassTextViewer>(&output, QStringLiteral("codeOutputText"))->text(), c.shown);
        EXPECT_EQ(output.copyButton(), nullptr);
        // Without a copy callback, no button is created at all, not merely hidden.
        EXPECT_EQ(output.findChild<VazeButton*>(), nullptr);
    }

    int copies = 0;
    GlassCodeOutput output(
        QStringLiteral("Result"), QStringLiteral("42"), 80, [&copies] { ++copies; }, QStringLiteral("Copy"));
    output.resize(360, 160);
    output.show();
    auto* copy = findControl<VazeButton>(&output, QStringLiteral("copyButton"));
    EXPECT_EQ(copy->text(), QStringLiteral("Copy"));
    EXPECT_EQ(copy->symbol(), QStringLiteral("doc.on.doc"));
    VedeRirurTest::click(copy);
    EXPECT_EQ(copies, 1);
    auto* view = findControl<GlassTextViewer>(&output, QStringLiteral("codeOutputText"));
    EXPECT_EQ(output.view(), view);
    // The viewer does not wrap at its width, and its text stays selectable.
    EXPECT_FALSE(view->wrapsAtWidth());
    view->selectAll();
    EXPECT_EQ(view->selectedText(), QStringLiteral("42")) << "selectable";
}

TEST(GlassCodeOutput, ASmallEditShowsAtOnceAndKeepsTheScrollPosition) {
    // With row length R, this line spans four rows, 3R + 17 characters in total: three full rows
    // of R and a last row of 17.
    const QString longLine(3 * GlassTextViewer::rowLength + 17, u'x');
    QString base;
    for (int i = 0; i < 200; ++i)
        base += QStringLiteral("  \"key%1\": %1,\n").arg(i);
    base += longLine + QStringLiteral("\n}\n");
    struct Case {
        const char* name;
        QString next;
    };
    QString inLong = base;
    // "yy\nzz" goes in exactly at the first row edge of the long line. This makes a line of R + 2
    // characters followed by the remainder.
    inLong.insert(base.indexOf(longLine) + GlassTextViewer::rowLength, QStringLiteral("yy\nzz"));
    // Each case keeps the text at nearly the same size, which is the condition under which the
    // output keeps its scroll position.
    const Case cases[] = {
        {"a middle line changes",
         QString(base).replace(QStringLiteral("\"key100\": 100"), QStringLiteral("\"k\": 1"))},
        {"a line is inserted",
         QString(base).replace(QStringLiteral("\"key5\": 5,\n"), QStringLiteral("\"key5\": 5,\n  new,\n"))},
        {"a line is removed", QString(base).remove(QStringLiteral("  \"key7\": 7,\n"))},
        {"the first line changes", QStringLiteral("[") + base.sliced(1)},
        {"text is appended", base + QStringLiteral("tail")},
        {"a long line is split at a row edge", inLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlassCodeOutput output(QStringLiteral("Result"), base);
        output.resize(500, 300);
        output.show();
        // The test waits for the initial feed to finish, so setContent is judged on its own path
        // and not against a running feed. On timeout, the assertion ends this case.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !output.isFeeding(); }));
        auto* view = findControl<GlassTextViewer>(&output, QStringLiteral("codeOutputText"));
        // Scroll bar values are rows here: setting 120 must read back as firstVisibleRow 120.
        view->verticalScrollBar()->setValue(120);
        QSignalSpy shown(&output, &GlassCodeOutput::contentShown);
        output.setContent(c.next);
        EXPECT_FALSE(output.isFeeding()) << "shown at once";
        EXPECT_EQ(shown.count(), 1);
        EXPECT_EQ(view->text(), c.next);
        EXPECT_EQ(output.content(), c.next);
        EXPECT_EQ(view->firstVisibleRow(), 120) << "the scroll position stays";
        // The long line stays cut into rows.
        const qsizetype longRow = view->rowOf(c.next.indexOf(longLine.first(100)));
        EXPECT_LE(view->rowRange(longRow).second - view->rowRange(longRow).first, GlassTextViewer::rowLength);
    }

    // A text of another size starts at the top.
    GlassCodeOutput output(QStringLiteral("Result"), base);
    output.resize(500, 300);
    output.show();
    output.view()->verticalScrollBar()->setValue(120);
    // Forty characters is far shorter than the base text, so this counts as a new text, and the
    // view returns to row 0.
    output.setContent(base.first(40));
    EXPECT_EQ(output.view()->firstVisibleRow(), 0);
}

TEST(GlassCodeOutput, BigTextArrivesInTurnsAndANewerTextStopsTheFeed) {
    QString big;
    // Each of the 60000 lines ends in a newline, so the viewer holds 60001 rows, the last one
    // empty.
    for (int i = 0; i < 60000; ++i)
        big += QStringLiteral("line %1 of the output\n").arg(i);
    GlassCodeOutput output(QStringLiteral("Result"), big);
    // Feeding starts in the constructor, before the widget is shown, and only part of the text has
    // been indexed so far.
    EXPECT_TRUE(output.isFeeding());
    auto* view = findControl<GlassTextViewer>(&output, QStringLiteral("codeOutputText"));
    EXPECT_LT(view->indexedLength(), big.size());
    // isSharedWith checks that Qt's implicit sharing still links both strings, meaning the text
    // was not copied into the viewer.
    EXPECT_TRUE(view->text().isSharedWith(output.content())) << "the panel holds the caller's string";
    QSignalSpy shown(&output, &GlassCodeOutput::contentShown);
    // The test allows up to 20 seconds for the feed to reach its end and emit contentShown.
    ASSERT_TRUE(shown.wait(20000));
    EXPECT_FALSE(output.isFeeding());
    EXPECT_EQ(view->indexedLength(), big.size());
    EXPECT_EQ(view->rowCount(), 60001);

    output.setContent(big + big);
    ASSERT_TRUE(output.isFeeding());
    // A short text replaces a feed still in progress at once and stops it.
    output.setContent(QStringLiteral("short"));
    EXPECT_FALSE(output.isFeeding());
    // Running pending events gives any leftover feed turn a chance to fire. The text is still
    // "short" afterwards, which shows the old feed really stopped.
    QTest::qWait(0);
    EXPECT_EQ(view->text(), QStringLiteral("short"));
    EXPECT_EQ(view->rowCount(), 1);
    EXPECT_EQ(output.content(), QStringLiteral("short"));
}

TEST(GlassCopyRow, ElidesTheMiddleKeepsTheLabelInItsColumnAndCopiesWhole) {
    QString value;
    for (int i = 0; i < 500; ++i)
        value += QChar(u'0' + i % 10);
    QString copied;
    GlassCopyRow row(QStringLiteral("A rather long label that cannot fit"), value,
                     [&copied, value] { copied = value; });
    row.resize(400, row.sizeHint().height());
    row.show();
    // Events are processed so the resize and layout take effect before sizes and the elided text
    // are read.
    QApplication::processEvents();
    auto* shown = findControl<GlassElidedLabel>(&row, QStringLiteral("copyRowValue"));
    auto* label = findControl<QLabel>(&row, QStringLiteral("copyRowLabel"));
    EXPECT_EQ(label->width(), GlassCopyRow::labelWidth);
    // The label keeps its fixed column width, and its displayed text must fit inside that width.
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), GlassCopyRow::labelWidth);
    EXPECT_GE(shown->x(), label->geometry().right());
    EXPECT_TRUE(shown->text().contains(QChar(0x2026)));
    EXPECT_TRUE(shown->text().startsWith(value.first(5)));
    EXPECT_TRUE(shown->text().endsWith(value.last(5)));
    EXPECT_LE(QFontMetrics(shown->font()).horizontalAdvance(shown->text()), shown->width());

    // Wider: more of the value shows.
    const qsizetype narrow = shown->text().size();
    // Widening from 400 to 700 must leave more characters visible around the ellipsis.
    row.resize(700, row.height());
    QApplication::processEvents();
    EXPECT_GT(shown->text().size(), narrow);

    VedeRirurTest::click(findControl<VazeButton>(&row, QStringLiteral("copyRowButton")));
    EXPECT_EQ(copied, value);
}

TEST(StatusBadgePill, SymbolColourFillAndBorderFlipTogether) {
    StatusBadgePill pill(QStringLiteral("Valid"), true);
    struct Case {
        bool success;
        QString symbol;
        QColor color;
    };
    // The cases run success, failure, success, so the last one checks that a pill which turned red
    // flips back fully.
    for (const Case& c : {Case{true, QStringLiteral("checkmark.circle.fill"), VazeGlassTokens::success()},
                          Case{false, QStringLiteral("xmark.octagon.fill"), VazeGlassTokens::danger()},
                          Case{true, QStringLiteral("checkmark.circle.fill"), VazeGlassTokens::success()}}) {
        pill.setStatus(QStringLiteral("Status"), c.success);
        auto* symbol = findControl<VazeSymbolLabel>(&pill, QStringLiteral("statusBadgeSymbol"));
        auto* text = findControl<QLabel>(&pill, QStringLiteral("statusBadgeText"));
        EXPECT_EQ(symbol->symbol(), c.symbol);
        EXPECT_EQ(symbol->color(), c.color);
        EXPECT_EQ(text->palette().color(QPalette::WindowText), c.color);
        // The fill at the pill's left middle, inside the border, is the colour at 0.16 over the ground.
        const QImage image = VedeRirurTest::renderOnGround(&pill, 1);
        QWidget empty;
        empty.resize(pill.size());
        // The ground is sampled from an empty widget of the same size at the same point, so the
        // expected fill is the 0.16-alpha colour blended over that exact pixel, within a tolerance
        // of 12.
        const QColor ground = VedeRirurTest::renderOnGround(&empty, 1).pixelColor(image.width() / 2, 2);
        QColor fill = c.color;
        fill.setAlphaF(0.16f);
        EXPECT_TRUE(VedeRirurTest::colorNear(image.pixelColor(image.width() / 2, 2),
                                             VedeRirurTest::composite(fill, ground), 12));
    }
}

TEST(StatPill, ShowsLabelAndTintedValue) {
    StatPill pill(QStringLiteral("Lines"), QStringLiteral("42"), VazeGlassTokens::warning());
    EXPECT_EQ(findControl<QLabel>(&pill, QStringLiteral("statPillLabel"))->text(), QStringLiteral("Lines"));
    auto* value = findControl<QLabel>(&pill, QStringLiteral("statPillValue"));
    EXPECT_EQ(value->text(), QStringLiteral("42"));
    // The value label is tinted through its palette's WindowText colour, and the label text is not
    // tinted.
    EXPECT_EQ(value->palette().color(QPalette::WindowText), VazeGlassTokens::warning());
}

TEST(VedeRirurVersionPill, BlankVersionReadsOneZeroZeroAndNeverTheBuild) {
    QVariantMap info;
    // info is captured by reference, so each refresh reads whatever the test last assigned to it.
    VedeRirurVersionPill pill([&info] { return info; });
    struct Case {
        QVariant version;
        QString shown;
    };
    // A missing or all-space version falls back to v1.0.0. Surrounding spaces are trimmed, so "
    // 2.4.1 " shows as v2.4.1.
    for (const Case& c :
         {Case{QVariant(), QStringLiteral("v1.0.0")}, Case{QStringLiteral("   "), QStringLiteral("v1.0.0")},
          Case{QStringLiteral(" 2.4.1 "), QStringLiteral("v2.4.1")}}) {
        // The build number "318" is provided every time yet never appears in the badge.
        info = {{vazeBundleShortVersionKey, c.version}, {vazeBundleVersionKey, QStringLiteral("318")}};
        pill.refresh();
        EXPECT_EQ(findControl<VazeVersionBadge>(&pill, QStringLiteral("versionBadge"))->text(), c.shown);
    }
    // Read again when shown: nothing is cached.
    info = {{vazeBundleShortVersionKey, QStringLiteral("3.0.0")}};
    // No refresh is called here: showing the pill alone must pick up 3.0.0.
    pill.show();
    EXPECT_EQ(pill.badge()->text(), QStringLiteral("v3.0.0"));
    EXPECT_FALSE(pill.badge()->showsBuild());
}

TEST(ToolWorkspaceHeader, StarTogglesTheFavouriteAndItsLook) {
    StudioState state;
    ToolWorkspaceHeader header(ToolIdentifier::jwtInspector, state.model());
    auto* pin = findControl<VazeButton>(&header, QStringLiteral("pinButton"));
    struct Look {
        bool favorite;
        QString symbol;
        QColor color;
    };
    // The header starts unpinned, so the first click pins the tool with a filled accent star and
    // the second click unpins it. The tooltip is the same in both states.
    for (const Look& look : {Look{true, QStringLiteral("star.fill"), vedeRirurAccent()},
                             Look{false, QStringLiteral("star"), VazeGlassTokens::textSecondary()}}) {
        VedeRirurTest::click(pin);
        EXPECT_EQ(state.favorites.contains(ToolIdentifier::jwtInspector), look.favorite);
        EXPECT_EQ(pin->symbol(), look.symbol);
        EXPECT_EQ(pin->symbolColor(), look.color);
        EXPECT_EQ(pin->isActive(), look.favorite);
        EXPECT_EQ(pin->toolTip(), QStringLiteral("Pin tool to favorites"));
    }
    EXPECT_EQ(findControl<VazeSymbolLabel>(&header, QStringLiteral("toolIconSymbol"))->symbol().toStdString(),
              VedeRirurCore::icon(ToolIdentifier::jwtInspector));
}

TEST(ToolWorkspaceHeader, FollowsTheLanguage) {
    StudioState state;
    ToolWorkspaceHeader header(ToolIdentifier::hashAndHMAC, state.model());
    auto* title = findControl<QLabel>(&header, QStringLiteral("toolTitle"));
    auto* subtitle = findControl<QLabel>(&header, QStringLiteral("toolSubtitle"));
    EXPECT_EQ(title->text().toStdString(), VedeRirurCore::titleEN(ToolIdentifier::hashAndHMAC));
    // setLanguage emits changed, which reaches the header through the model's connect hook. Title,
    // subtitle and pin tooltip all follow it without rebuilding the header.
    state.setLanguage(VazeLanguage::tr);
    EXPECT_EQ(title->text().toStdString(), VedeRirurCore::titleTR(ToolIdentifier::hashAndHMAC));
    EXPECT_EQ(subtitle->text().toStdString(), VedeRirurCore::subtitleTR(ToolIdentifier::hashAndHMAC));
    EXPECT_EQ(findControl<VazeButton>(&header, QStringLiteral("pinButton"))->toolTip(),
              QString::fromUtf8("Aracı favorilere sabitle"));
}

// Every component on one board, in English and in Turkish, as the tool views use them.
TEST(SharedToolComponents, Screenshots) {
    for (const VazeLanguage language : {VazeLanguage(VazeLanguage::en), VazeLanguage(VazeLanguage::tr)}) {
        // Picks the English or Turkish string for this pass through vazeText.
        auto text = [language](const char* en, const char* tr) {
            return vazeText(QString::fromUtf8(en), QString::fromUtf8(tr), std::nullopt, language);
        };
        StudioState state;
        state.language = language;
        // Only the first header's tool is a favourite, so the board shows both the pinned and the
        // unpinned star.
        state.favorites.insert(ToolIdentifier::jsonStudio);
        TextHolder input;
        input.setText(
            QStringLiteral("{\n  \"name\": \"VedeRirur\",\n  \"tools\": 15,\n  \"offline\": true\n}"));

        QWidget board;
        board.setObjectName(QStringLiteral("board"));
        auto* column = new QVBoxLayout(&board);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(14);
        auto* headers = new QHBoxLayout;
        headers->setSpacing(24);
        // Each header gets its own model, but every model refers to the same state.
        headers->addWidget(new ToolWorkspaceHeader(ToolIdentifier::jsonStudio, state.model()), 1);
        headers->addWidget(new ToolWorkspaceHeader(ToolIdentifier::hashAndHMAC, state.model()), 1);
        column->addLayout(headers);

        auto* panels = new QHBoxLayout;
        panels->setSpacing(14);
        panels->addWidget(new GlassCodeEditor(text("JSON input", "JSON girdisi"), bind(input), 120, [&] {
            auto* sample = new VazeButton(text("Sample", "Örnek"), VazeGlassButtonStyle{false});
            sample->setObjectName(QStringLiteral("sampleButton"));
            return sample;
        }));
        panels->addWidget(new GlassCodeOutput(
            text("Formatted", "Biçimlendirilmiş"),
            QStringLiteral("{\"name\":\"VedeRirur\",\"tools\":15,\"offline\":true}"), 120, [] {},
            text("Copy", "Kopyala")));
        // No content, so this panel shows the em-dash placeholder.
        panels->addWidget(new GlassCodeOutput(text("Errors", "Hatalar"), QString(), 120));
        column->addLayout(panels);

        column->addWidget(new GlassCopyRow(
            text("SHA-256", "SHA-256"),
            QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"), [] {}));
        column->addWidget(
            new GlassCopyRow(text("A label longer than its column", "Sütununa sığmayan uzun bir etiket"),
                             QStringLiteral("short value"), [] {}));

        auto* pills = new QHBoxLayout;
        pills->setSpacing(8);
        pills->addWidget(new StatPill(text("Lines", "Satır"), QStringLiteral("128"), vedeRirurAccent()));
        pills->addWidget(
            new StatPill(text("Size", "Boyut"), QStringLiteral("4.2 KB"), VazeGlassTokens::success()));
        pills->addWidget(new StatusBadgePill(text("Valid JSON", "Geçerli JSON"), true));
        pills->addWidget(new StatusBadgePill(text("Signature mismatch", "İmza eşleşmiyor"), false));
        pills->addStretch(1);
        // An empty map means no version is found, which the earlier test shows is displayed as
        // v1.0.0.
        pills->addWidget(new VedeRirurVersionPill([] { return QVariantMap(); }));
        column->addLayout(pills);

        // The width is fixed at 980 and the height comes from the board's size hint, so each
        // language gets a board that matches its content.
        board.resize(980, board.sizeHint().height());
        // Shown and laid out, so the text areas settle their scroll bars as on screen.
        board.show();
        QApplication::processEvents();
        const QString name = language == VazeLanguage::tr ? QStringLiteral("shared-components-tr")
                                                          : QStringLiteral("shared-components-en");
        // If saving fails, the assertion stops the test, and the remaining language is not
        // rendered.
        ASSERT_TRUE(VedeRirurTest::saveScreenshots(&board, VedeRirurTest::screenshotFolder(), name));
    }
}

} // namespace

#include "SharedToolComponentsTest.moc"
