/*
 * Checks how text-bearing controls (eliding label, glass and primary buttons, glass check box) fit
 * their text into a row that may be too narrow for it. Each control is built by a factory from a
 * table and placed in a fixed-width window after a 40-pixel neighbour, then its width and tool tip
 * are read. A short text keeps its full hint width and no tool tip. A long text is cut to the room
 * left and shown whole in the tool tip, unless the control has a tool tip of its own. Two free
 * functions are checked directly: vazeShortestTextWidth and vazeWrappedWithin.
 */
#include "WidgetTestSupport.h"

#include "design/VazeButton.h"
#include "design/VazeElidingLabel.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCheckBox.h"
#include "design/VazeTextFit.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace VevoZov;

namespace {

// Short enough to fit in the room a 300-pixel row leaves, for every control.
const QString kShort = QStringLiteral("Copy");

// The 33-character phrase repeated 40 times gives 1320 characters, so its natural width is far
// beyond the 1000 pixels the long-text test expects of the size hint.
QString longText() {
    return QStringLiteral("Format and validate the document ").repeated(40);
}

// One row of the control table: the name goes to SCOPED_TRACE, and the factory builds the control
// with its text under the given parent.
struct Control {
    const char* name;
    std::function<QWidget*(const QString&, QWidget*)> make;
};

// Every row test loops over this whole table, so a control added here is checked by each of them.
const Control kControls[] = {
    {"label", [](const QString& text, QWidget* parent) { return new VazeElidingLabel(text, parent); }},
    {"glass button", [](const QString& text,
                        QWidget* parent) { return new VazeButton(text, VazeGlassButtonStyle{}, parent); }},
    {"primary button",
     [](const QString& text, QWidget* parent) {
         return new VazeButton(text, VazePrimaryButtonStyle{}, parent);
     }},
    {"check box", [](const QString& text, QWidget* parent) { return new VazeGlassCheckBox(text, parent); }},
};

// The control in a row of a fixed width, after a fixed-width neighbour, shown and laid out.
struct Row {
    explicit Row(const Control& control, const QString& text, int width = 300) {
        auto* layout = new QHBoxLayout(&window);
        // Zero margins leave the control the window width minus the 40-pixel neighbour and the
        // layout spacing.
        layout->setContentsMargins(0, 0, 0, 0);
        auto* neighbour = new QWidget(&window);
        neighbour->setFixedWidth(40);
        layout->addWidget(neighbour);
        widget = control.make(text, &window);
        layout->addWidget(widget);
        // The trailing stretch takes the spare room, so a short control stays at its hint width
        // instead of growing.
        layout->addStretch(1);
        window.setFixedWidth(width);
        window.show();
        // Activating the layout gives the geometry now, and the one paint at ratio 1 lets any
        // change the control makes on layout or paint land before the checks read it.
        layout->activate();
        VedeRirurTest::renderOnGround(&window, 1);
    }
    // The window owns the layout, the neighbour and the control through parenting; widget only
    // points at the control.
    QWidget window;
    QWidget* widget = nullptr;
};

TEST(VazeTextFit, AShortTextKeepsItsWholeWidthAndNoToolTip) {
    for (const Control& control : kControls) {
        SCOPED_TRACE(control.name);
        Row row(control, kShort);
        // Equal to the hint: the control was neither shrunk nor stretched.
        EXPECT_EQ(row.widget->width(), row.widget->sizeHint().width());
        EXPECT_EQ(row.widget->toolTip(), QString());
    }
}

TEST(VazeTextFit, ALongTextIsCutWithinItsRowAndShownWholeInTheToolTip) {
    for (const Control& control : kControls) {
        SCOPED_TRACE(control.name);
        Row row(control, longText());
        EXPECT_GT(row.widget->sizeHint().width(), 1000) << "it would like its whole text";
        // A small minimum hint is what lets the layout squeeze the control into roughly 250
        // pixels.
        EXPECT_LT(row.widget->minimumSizeHint().width(), 120);
        // geometry().right() is x + width - 1, so this keeps the control's last pixel inside the
        // window.
        EXPECT_LE(row.widget->geometry().right(), row.window.width() - 1);
        EXPECT_GT(row.widget->width(), 200) << "it takes the room the row has";
        EXPECT_EQ(row.widget->toolTip(), longText());
    }
}

TEST(VazeTextFit, AToolTipOfTheControlsOwnStaysWhileCutAndAfter) {
    for (const Control& control : kControls) {
        SCOPED_TRACE(control.name);
        Row row(control, longText());
        row.widget->setToolTip(QStringLiteral("Its own"));
        VedeRirurTest::renderOnGround(&row.window, 1);
        EXPECT_EQ(row.widget->toolTip(), QStringLiteral("Its own"));
    }
    // The whole text goes once the row has room for it.
    for (const Control& control : kControls) {
        SCOPED_TRACE(control.name);
        Row row(control, longText());
        // The extra 60 pixels cover the 40-pixel neighbour plus spacing, so the whole hint width
        // fits and the cut, with its tool tip, must go.
        row.window.setFixedWidth(row.widget->sizeHint().width() + 60);
        row.window.layout()->activate();
        VedeRirurTest::renderOnGround(&row.window, 1);
        EXPECT_EQ(row.widget->width(), row.widget->sizeHint().width());
        EXPECT_EQ(row.widget->toolTip(), QString());
    }
}

TEST(VazeTextFit, TheShortestWidthIsTheFirstCharactersAndAnEllipsis) {
    // The expected widths come from the same metrics passed in, so the exact double comparison
    // holds.
    const QFontMetricsF metrics(VazeFonts::system(13));
    struct Case {
        const char* name;
        QString text;
        QString shortest;
    };
    // Empty text gives width 0. "OK" is kept whole without an ellipsis. "Formatted" becomes
    // "For…". Each e with its combining acute counts as one character, so three of them stay
    // before the ellipsis.
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"two characters", QStringLiteral("OK"), QStringLiteral("OK")},
        {"a word", QStringLiteral("Formatted"), QStringLiteral("For\u2026")},
        {"combining marks stay with their letter", QStringLiteral("e\u0301e\u0301e\u0301e\u0301e\u0301"),
         QStringLiteral("e\u0301e\u0301e\u0301\u2026")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(vazeShortestTextWidth(metrics, c.text), metrics.horizontalAdvance(c.shortest));
    }
}

TEST(VazeTextFit, AWrappedTextStopsAtItsLastLineCut) {
    const QFont font = VazeFonts::system(13);
    const QFontMetricsF metrics(font);
    struct Case {
        const char* name;
        QString text;
        bool whole;
    };
    const Case cases[] = {
        {"one line", QStringLiteral("Paste & Detect"), true},
        {"two lines", QStringLiteral("Paste and detect what the clipboard holds now"), true},
        {"many lines", longText(), false},
        {"many paragraphs", QStringLiteral("One\nTwo\nThree\nFour\nFive"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Width 200, at most three lines. Texts that fit come back unchanged; the others must come
        // back as exactly three lines, each within 200 pixels, with an ellipsis at the end of the
        // last.
        const QString shown = vazeWrappedWithin(c.text, font, 200, 3);
        if (c.whole) {
            EXPECT_EQ(shown, c.text);
            continue;
        }
        const QStringList lines = shown.split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 3);
        EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), 200) << line.toStdString();
        // The first line must be the start of the source text, so the cut happens only on the last
        // line.
        EXPECT_TRUE(c.text.startsWith(lines.first()));
    }
}

} // namespace
