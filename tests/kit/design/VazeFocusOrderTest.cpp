/*
 * Checks that VazeFocusOrder ranks a window's focus stops by where they sit on screen, not by the
 * order they were made in, and that Tab and Backtab go through them in that order with
 * VazeFocusRing following. Each test places controls by hand inside a window whose
 * focusNextPrevChild hands every step to VazeFocusOrder::step, shows it active, then reads stops()
 * or sends keys. The fixture's button helper names each control after its label, so a list of
 * stops can be compared as names. The last test hides a focused field and checks where the focus
 * and the ring go, depending on whether a click or a key hid it.
 */
#include "WidgetTestSupport.h"

#include "design/VazeButton.h"
#include "design/VazeFocusOrder.h"
#include "design/VazeFocusRing.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace VevoZov;

namespace {

// A window whose Tab follows the screen, with nothing in it laid out by a layout: each case places its
// controls by hand, in an order of making that is not the screen's.
class OrderedWindow : public QWidget {
protected:
    // With no regions given, Tab and Backtab are ordered over the whole window, and the step's
    // result is returned to Qt as this override's answer.
    bool focusNextPrevChild(bool next) override { return VazeFocusOrder::step({}, this, next); }
};

class VazeFocusOrderTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<OrderedWindow>();
        window->resize(480, 360);
        // The ring is installed on the window so that tests can ask VazeFocusRing::currentControl
        // which control shows it.
        VazeFocusRing::install(QColor(0xFF, 0xA9, 0x5C), window.get());
    }
    void TearDown() override { window.reset(); }

    // The object name is what names() reports, so each expected order is written as these labels.
    static QWidget* button(const char* name, const QRect& place, QWidget* parent) {
        auto* made = new VazeButton(QString::fromLatin1(name), VazeGlassButtonStyle{}, parent);
        made->setObjectName(QString::fromLatin1(name));
        made->setGeometry(place);
        return made;
    }
    static QWidget* panel(const char* name, const QRect& place, QWidget* parent) {
        auto* made = new QWidget(parent);
        made->setObjectName(QString::fromLatin1(name));
        made->setGeometry(place);
        return made;
    }

    // Returns false when the window never becomes active; callers wrap it in ASSERT_TRUE, so a
    // case stops there instead of checking focus in an inactive window.
    bool showActive() {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    static std::vector<std::string> names(const QList<QWidget*>& stops) {
        std::vector<std::string> out;
        for (const QWidget* stop : stops)
            out.push_back(stop->objectName().toStdString());
        return out;
    }

    std::unique_ptr<OrderedWindow> window;
};

TEST_F(VazeFocusOrderTest, StopsFollowTheScreenWhateverOrderTheyWereMadeIn) {
    struct Case {
        const char* name;
        Qt::LayoutDirection direction;
        std::function<void(QWidget*)> build;
        std::vector<std::string> expected;
    };
    // In each case the controls are made in an order other than the expected one. In the rows
    // case, short spans y 10 to 30 inside tall's 0 to 40, so the two count as one row and short,
    // further left, comes first. In the panels case, input lies left of output, so its buttons
    // come first, with paste at y 10 above the editor at y 50.
    const Case cases[] = {
        {"a row, from the reading direction's start",
         Qt::LeftToRight,
         [](QWidget* w) {
             button("c", {300, 10, 80, 30}, w);
             button("a", {10, 10, 80, 30}, w);
             button("b", {150, 10, 80, 30}, w);
         },
         {"a", "b", "c"}},
        {"a row, right to left",
         Qt::RightToLeft,
         [](QWidget* w) {
             button("b", {150, 10, 80, 30}, w);
             button("c", {10, 10, 80, 30}, w);
             button("a", {300, 10, 80, 30}, w);
         },
         {"a", "b", "c"}},
        {"rows from the top, a short control beside a taller one in the same row",
         Qt::LeftToRight,
         [](QWidget* w) {
             button("below", {10, 60, 80, 30}, w);
             button("tall", {100, 0, 80, 40}, w);
             button("short", {10, 10, 80, 20}, w);
         },
         {"short", "tall", "below"}},
        {"a panel read through before the one beside it, an input before its output",
         Qt::LeftToRight,
         [](QWidget* w) {
             QWidget* output = panel("output", {240, 0, 200, 300}, w);
             button("outputCopy", {10, 10, 80, 30}, output);
             QWidget* input = panel("input", {10, 0, 200, 300}, w);
             button("inputEditor", {10, 50, 180, 200}, input);
             button("inputPaste", {10, 10, 80, 30}, input);
         },
         {"inputPaste", "inputEditor", "outputCopy"}},
        {"hidden and disabled controls left out",
         Qt::LeftToRight,
         [](QWidget* w) {
             button("shown", {10, 10, 80, 30}, w);
             button("hidden", {100, 10, 80, 30}, w)->hide();
             button("disabled", {200, 10, 80, 30}, w)->setEnabled(false);
             QWidget* gone = panel("gone", {10, 60, 300, 60}, w);
             button("inGone", {0, 0, 80, 30}, gone);
             gone->hide();
         },
         {"shown"}},
        {"a scrolled area's content in its own order, what is below it after",
         Qt::LeftToRight,
         [](QWidget* w) {
             button("after", {10, 220, 80, 30}, w);
             auto* area = new QScrollArea(w);
             // Without a focus policy of its own the scroll area is not expected among the stops;
             // scrolling to the bottom below checks that first still leads while it is out of
             // view.
             area->setFocusPolicy(Qt::NoFocus);
             area->setGeometry(10, 10, 200, 200);
             QWidget* content = panel("content", {0, 0, 180, 600}, nullptr);
             button("last", {10, 500, 80, 30}, content);
             button("first", {10, 10, 80, 30}, content);
             area->setWidget(content);
             area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
         },
         {"first", "last", "after"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window per case drops the previous case's controls and lets the layout direction
        // be set before anything is built.
        window = std::make_unique<OrderedWindow>();
        window->resize(480, 360);
        window->setLayoutDirection(c.direction);
        c.build(window.get());
        ASSERT_TRUE(showActive());
        EXPECT_EQ(names(VazeFocusOrder::stops({}, window.get())), c.expected);
    }
}

// Regions are read in the order given, whatever their places, and the rest of the window after them.
TEST_F(VazeFocusOrderTest, RegionsComeInTheirOrderAndTheRestAfter) {
    QWidget* top = panel("top", {0, 0, 480, 60}, window.get());
    button("topButton", {10, 10, 80, 30}, top);
    QWidget* side = panel("side", {0, 60, 120, 300}, window.get());
    button("sideButton", {10, 10, 80, 30}, side);
    button("loose", {200, 100, 80, 30}, window.get());
    ASSERT_TRUE(showActive());
    // Side was given first, so its button leads although top sits above it; loose lies in neither
    // region and follows. With no root window, only the regions' stops remain.
    EXPECT_EQ(names(VazeFocusOrder::stops({side, top}, window.get())),
              (std::vector<std::string>{"sideButton", "topButton", "loose"}));
    EXPECT_EQ(names(VazeFocusOrder::stops({side, top}, nullptr)),
              (std::vector<std::string>{"sideButton", "topButton"}));
}

// Tab and Backtab go round the stops in screen order, each showing the ring.
TEST_F(VazeFocusOrderTest, TabAndBacktabGoRoundInScreenOrder) {
    QWidget* b = button("b", {150, 10, 80, 30}, window.get());
    QWidget* a = button("a", {10, 10, 80, 30}, window.get());
    QWidget* c = button("c", {10, 60, 80, 30}, window.get());
    ASSERT_TRUE(showActive());
    // From a, Tab goes right to b, then down a row to c, then wraps round to a; Backtab retraces
    // the steps, wrapping to c.
    a->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->hasFocus(); }));
    const struct {
        Qt::Key key;
        QWidget* to;
    } steps[] = {
        {Qt::Key_Tab, b}, {Qt::Key_Tab, c}, {Qt::Key_Tab, a}, {Qt::Key_Backtab, c}, {Qt::Key_Backtab, b}};
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(QApplication::focusWidget(), step.to) << step.to->objectName().toStdString();
        EXPECT_EQ(VazeFocusRing::currentControl(), step.to);
    }
}

// A focused field that the program hides: after a click the focus goes to the control clicked, without the
// ring; after a key, on to the next stop, with it.
TEST_F(VazeFocusOrderTest, AFieldHiddenUnderTheFocusHandsItToWhatTheUserChose) {
    // The field at x 10 comes before next at x 230 on the same row, and hider sits on a lower row,
    // so Backtab from next lands on the field.
    auto* field = new QLineEdit(window.get());
    field->setObjectName(QStringLiteral("field"));
    field->setGeometry(10, 10, 200, 30);
    QWidget* next = button("next", {230, 10, 80, 30}, window.get());
    auto* hider = static_cast<QAbstractButton*>(button("hider", {10, 60, 80, 30}, window.get()));
    QObject::connect(hider, &QAbstractButton::clicked, field, &QWidget::hide);
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), window.get());
    QObject::connect(shortcut, &QShortcut::activated, field, &QWidget::hide);
    ASSERT_TRUE(showActive());

    const struct {
        const char* name;
        std::function<void()> hide;
        QWidget* to;
        bool ring;
    } cases[] = {
        {"hidden by a click", [&] { VedeRirurTest::click(hider); }, hider, false},
        {"hidden by a key", [&] { QTest::keyClick(field, Qt::Key_H, Qt::ControlModifier); }, next, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        field->show();
        next->setFocus(Qt::TabFocusReason);
        QTest::keyClick(next, Qt::Key_Backtab);
        ASSERT_TRUE(field->hasFocus());
        // A click leaves the focus on the clicked hider with no ring. The Ctrl+H shortcut is a
        // key, so the focus moves on to next and the ring shows.
        c.hide();
        ASSERT_TRUE(field->isHidden());
        EXPECT_EQ(QApplication::focusWidget(), c.to);
        EXPECT_EQ(VazeFocusRing::currentControl() != nullptr, c.ring);
    }
}

} // namespace
