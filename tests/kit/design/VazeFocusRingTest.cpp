#include "WidgetTestSupport.h"

#include "chrome/VazeWindowSheet.h"
#include "design/VazeButton.h"
#include "design/VazeFocusRing.h"
#include "design/VazeGlassCheckBox.h"
#include "design/VazeGlassInputField.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTextMenu.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace VevoZov;

namespace {

const QColor kAccent(0xFF, 0xA9, 0x5C);

// A window of glass controls on a dark ground, shown and active, the ring drawn in the accent.
class VazeFocusRingTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        VazeFocusRing::install(kAccent, window.get());
        window->setAutoFillBackground(true);
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, QColor(0x24, 0x13, 0x0C));
        window->setPalette(palette);
        layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(20, 20, 20, 20);
        layout->setSpacing(12);
        // The focus starts here, before everything under test.
        start = new QLineEdit(window.get());
        layout->addWidget(start);
    }
    void TearDown() override { window.reset(); }

    bool showActive() {
        window->resize(360, 420);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            return false;
        start->setFocus(Qt::OtherFocusReason);
        return QTest::qWaitFor([&] { return start->hasFocus(); });
    }

    // Tabs from the current focus until the control has it.
    ::testing::AssertionResult tabTo(QWidget* control) {
        for (int i = 0; i < 20 && !control->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (!control->hasFocus())
            return ::testing::AssertionFailure()
                   << "Tab never reached " << control->objectName().toStdString();
        return ::testing::AssertionSuccess();
    }

    // Until the ring stands round the control it goes round: it is placed once the turn's layouts have run,
    // and follows a move in the next turn.
    ::testing::AssertionResult ringPlaced() const {
        const auto placed = [this] {
            const QWidget* ringed = VazeFocusRing::currentControl();
            const auto* frame = window->findChild<QFocusFrame*>(QStringLiteral("vazeFocusRing"));
            const int margin = static_cast<int>(2 * VazeFocusRing::gap + VazeFocusRing::lineWidth);
            return ringed && frame && frame->isVisible() &&
                   frame->geometry() == inWindow(ringed).adjusted(-margin, -margin, margin, margin);
        };
        if (QTest::qWaitFor(placed, 2000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the ring never stood round its control";
    }

    // The window drawn at a device pixel ratio, as the screen shows it.
    QImage shot(qreal ratio) const {
        QImage image(window->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::black);
        window->render(&image);
        return image;
    }

    QRect inWindow(const QWidget* widget) const {
        return {widget->mapTo(window.get(), QPoint(0, 0)), widget->size()};
    }

    std::unique_ptr<QWidget> window;
    QVBoxLayout* layout = nullptr;
    QLineEdit* start = nullptr;
};

// The accent on the ring's two pixels outside each edge's middle, the gap pixel between it and the control
// and the pixel beyond it clear of it, in device pixels: crisp, solid, the same at scale 1 and 2.
void expectRingAround(const QImage& image, const QRect& control, qreal ratio, const std::string& name) {
    const int r = static_cast<int>(ratio);
    const QPoint middle = control.center();
    struct Side {
        const char* name;
        // Device pixel steps outward from the control's edge pixel.
        QPoint edge;
        QPoint outward;
    };
    const Side sides[] = {
        {"left", QPoint(control.left(), middle.y()) * r, {-1, 0}},
        {"right", QPoint(control.left() + control.width(), middle.y()) * r - QPoint(1, 0), {1, 0}},
        {"top", QPoint(middle.x(), control.top()) * r, {0, -1}},
        {"bottom", QPoint(middle.x(), control.top() + control.height()) * r - QPoint(0, 1), {0, 1}},
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(name + " " + side.name + " at scale " + std::to_string(r));
        const auto at = [&](int step) { return image.pixelColor(side.edge + side.outward * step); };
        // Steps 1 to gap (times the scale) are the gap; then the line.
        for (int step = 1; step <= r; ++step)
            EXPECT_FALSE(VedeRirurTest::colorNear(at(step), kAccent, 40)) << "gap at " << step;
        // (A short control's continuous corners still curve a little at its side's middle.)
        for (int step = r + 1; step <= 3 * r; ++step)
            EXPECT_TRUE(VedeRirurTest::colorNear(at(step), kAccent, 4)) << "line at " << step;
        EXPECT_FALSE(VedeRirurTest::colorNear(at(3 * r + 1), kAccent, 40)) << "past the line";
    }
}

// No accent anywhere on the lines through the middle of each edge, from the control's edge to past where a
// ring would lie.
void expectNoRingAround(const QImage& image, const QRect& control, const std::string& name) {
    const QPoint middle = control.center();
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(name + " " + std::to_string(step) + " px out");
        for (const QPoint at : {QPoint(control.left() - step, middle.y()),
                                QPoint(control.left() + control.width() - 1 + step, middle.y()),
                                QPoint(middle.x(), control.top() - step),
                                QPoint(middle.x(), control.top() + control.height() - 1 + step)})
            EXPECT_FALSE(VedeRirurTest::colorNear(image.pixelColor(at), kAccent, 40))
                << at.x() << "," << at.y();
    }
}

// A sheet opened from a button, and a selectable label that a mnemonic reaches: each, when the pointer led
// there, holds the focus without a ring; when a key did, shows it.
TEST_F(VazeFocusRingTest, OnlyAKeyShowsTheRingOnWhatItOpensOrReaches) {
    auto* opener = new VazeButton(QStringLiteral("Version"), VazeGlassButtonStyle{}, window.get());
    opener->setObjectName(QStringLiteral("opener"));
    layout->addWidget(opener, 0, Qt::AlignLeft);
    auto* caption = new QLabel(QStringLiteral("&Value"), window.get());
    layout->addWidget(caption);
    auto* value = new QLabel(QStringLiteral("3f2a-77c1-0b9e"), window.get());
    value->setObjectName(QStringLiteral("value"));
    // As tall as a row of values, so that the ring's corners leave its sides' middles straight.
    value->setMinimumHeight(32);
    vazeSelectableText(value);
    caption->setBuddy(value);
    layout->addWidget(value, 0, Qt::AlignLeft);
    layout->addStretch(1);
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(24, 24, 24, 24);
    auto* done = new VazeButton(QStringLiteral("Done"), VazeGlassButtonStyle{}, content);
    done->setObjectName(QStringLiteral("done"));
    contentLayout->addWidget(done, 0, Qt::AlignLeft);
    contentLayout->addStretch(1);
    auto* sheet = new VazeWindowSheet(content, QSize(240, 140), VazeProductPalette::deepAmber, window.get());
    QObject::connect(opener, &QAbstractButton::clicked, sheet, &VazeWindowSheet::present);
    ASSERT_TRUE(showActive());

    struct Case {
        const char* name;
        std::function<void()> lead;
        QWidget* target;
        bool ring;
    };
    const Case cases[] = {
        {"a sheet opened by a click", [&] { VedeRirurTest::click(opener); }, done, false},
        {"a sheet opened by a key",
         [&] {
             ASSERT_TRUE(tabTo(opener));
             QTest::keyClick(opener, Qt::Key_Space);
         },
         done, true},
        {"a label clicked", [&] { VedeRirurTest::click(value); }, value, false},
        {"a label reached by its mnemonic", [&] { QTest::keyClick(start, Qt::Key_V, Qt::AltModifier); },
         value, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet->hide();
        start->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(start->hasFocus());
        c.lead();
        ASSERT_TRUE(c.target->hasFocus());
        if (c.ring) {
            EXPECT_EQ(VazeFocusRing::currentControl(), c.target);
            ASSERT_TRUE(ringPlaced());
            for (const qreal ratio : {1.0, 2.0})
                expectRingAround(shot(ratio), inWindow(c.target), ratio, c.name);
        } else {
            EXPECT_EQ(VazeFocusRing::currentControl(), nullptr);
            // Past the turn in which a ring would have been placed.
            QCoreApplication::sendPostedEvents();
            expectNoRingAround(shot(1), inWindow(c.target), c.name);
            if (c.target == done)
                expectNoRingAround(shot(1), inWindow(sheet->panel()), "the sheet's panel");
        }
    }
}

TEST_F(VazeFocusRingTest, TabFocusDrawsTheRingRoundEachKindOfControlAtScaleOneAndTwo) {
    struct Case {
        const char* name;
        std::function<QWidget*(QWidget*)> make;
    };
    const Case cases[] = {
        {"glass button",
         [](QWidget* p) { return new VazeButton(QStringLiteral("Copy"), VazeGlassButtonStyle{}, p); }},
        {"primary button",
         [](QWidget* p) { return new VazeButton(QStringLiteral("Format"), VazePrimaryButtonStyle{}, p); }},
        {"glass field",
         [](QWidget* p) {
             auto* field = new QLineEdit(p);
             vazeGlassInputField(field);
             return field;
         }},
        {"check box", [](QWidget* p) { return new VazeGlassCheckBox(QStringLiteral("Sort keys"), p); }},
    };
    std::vector<QWidget*> controls;
    for (const Case& c : cases) {
        QWidget* control = c.make(window.get());
        control->setObjectName(QString::fromLatin1(c.name));
        layout->addWidget(control, 0, Qt::AlignLeft);
        controls.push_back(control);
    }
    layout->addStretch(1);
    ASSERT_TRUE(showActive());
    EXPECT_EQ(VazeFocusRing::currentControl(), start);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        ASSERT_TRUE(tabTo(controls[i]));
        EXPECT_EQ(VazeFocusRing::currentControl(), controls[i]);
        ASSERT_TRUE(ringPlaced());
        for (const qreal ratio : {1.0, 2.0})
            expectRingAround(shot(ratio), inWindow(controls[i]), ratio, cases[i].name);
    }
    // A focus that leaves the window takes the ring along.
    QApplication::focusWidget()->clearFocus();
    EXPECT_EQ(VazeFocusRing::currentControl(), nullptr);
}

TEST_F(VazeFocusRingTest, AButtonTakesTheFocusByTabNotByClickAndReturnOrEnterPressesIt) {
    auto* button = new VazeButton(QStringLiteral("Generate"), VazeGlassButtonStyle{}, window.get());
    layout->addWidget(button);
    ASSERT_TRUE(showActive());
    QSignalSpy clicked(button, &QAbstractButton::clicked);
    VedeRirurTest::click(button);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_TRUE(start->hasFocus()) << "no ring lingers after a click";
    ASSERT_TRUE(tabTo(button));
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        int clicks;
    };
    const Case cases[] = {
        {"Space", Qt::Key_Space, Qt::NoModifier, 1},
        {"Return", Qt::Key_Return, Qt::NoModifier, 1},
        {"Enter", Qt::Key_Enter, Qt::KeypadModifier, 1},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, 0},
        {"a letter", Qt::Key_G, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clicked.clear();
        QTest::keyClick(button, static_cast<Qt::Key>(c.key), c.modifiers);
        EXPECT_EQ(clicked.count(), c.clicks);
        EXPECT_TRUE(button->hasFocus());
    }
    button->setEnabled(false);
    clicked.clear();
    QTest::keyClick(start, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(VazeFocusRingTest, TheRingKeepsItsRoomInAStripAndIsCutWhereAnAreaScrolls) {
    // A strip of buttons no taller than they are, as a row of presets is.
    auto* strip = new QScrollArea(window.get());
    strip->setFrameShape(QFrame::NoFrame);
    strip->setWidgetResizable(true);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    auto* preset = new VazeButton(QStringLiteral("Every minute"), VazeGlassButtonStyle{}, row);
    rowLayout->addWidget(preset);
    rowLayout->addStretch(1);
    strip->setWidget(row);
    strip->setFixedHeight(preset->sizeHint().height());
    layout->addWidget(strip);
    // A page that scrolls, its button half out of view at the top.
    auto* page = new QScrollArea(window.get());
    page->setFrameShape(QFrame::NoFrame);
    page->setWidgetResizable(true);
    page->setFixedHeight(120);
    auto* content = new QWidget;
    content->setMinimumHeight(400);
    auto* half = new VazeButton(QStringLiteral("Minify"), VazeGlassButtonStyle{}, content);
    half->move(20, 60);
    page->setWidget(content);
    layout->addWidget(page);
    layout->addStretch(1);
    ASSERT_TRUE(showActive());

    ASSERT_TRUE(tabTo(preset));
    ASSERT_TRUE(ringPlaced());
    expectRingAround(shot(1), inWindow(preset), 1, "preset");

    ASSERT_TRUE(tabTo(half));
    page->verticalScrollBar()->setValue(60 + half->height() / 2);
    ASSERT_TRUE(ringPlaced());
    const QImage image = shot(1);
    const QRect button = inWindow(half);
    const QRect viewport = inWindow(page->viewport());
    ASSERT_LT(button.top(), viewport.top());
    ASSERT_GT(button.bottom(), viewport.top());
    // Its lower edge shows; nothing of it is drawn above the area, over what lies there.
    EXPECT_TRUE(
        VedeRirurTest::colorNear(image.pixelColor(button.center().x(), button.bottom() + 2), kAccent, 1));
    for (int y = viewport.top() - 4; y < viewport.top(); ++y)
        EXPECT_FALSE(VedeRirurTest::colorNear(image.pixelColor(button.left() - 2, y), kAccent, 40)) << y;
}

TEST_F(VazeFocusRingTest, AFieldInADrawnFrameRingsTheFrameAndAPanelCanGoWithout) {
    // A search capsule round its line, as the sidebar draws one.
    auto* capsule = new QWidget(window.get());
    auto* capsuleRow = new QHBoxLayout(capsule);
    capsuleRow->setContentsMargins(10, 6, 10, 6);
    auto* line = new QLineEdit(capsule);
    vazeGlassInputText(line);
    capsuleRow->addWidget(line);
    VazeFocusRing::setShape(capsule, 8);
    VazeFocusRing::setFrame(line, capsule);
    layout->addWidget(capsule);
    auto* panel = new QWidget(window.get());
    panel->setFocusPolicy(Qt::StrongFocus);
    panel->setMinimumHeight(40);
    VazeFocusRing::setShown(panel, false);
    layout->addWidget(panel);
    layout->addStretch(1);
    ASSERT_TRUE(showActive());

    ASSERT_TRUE(tabTo(line));
    EXPECT_EQ(VazeFocusRing::currentControl(), capsule);
    ASSERT_TRUE(ringPlaced());
    expectRingAround(shot(1), inWindow(capsule), 1, "capsule");
    ASSERT_TRUE(tabTo(panel));
    EXPECT_EQ(VazeFocusRing::currentControl(), nullptr);
}

TEST_F(VazeFocusRingTest, TheRingIsNoPartOfTheAccessibilityTree) {
    auto* button = new VazeButton(QStringLiteral("Copy"), VazeGlassButtonStyle{}, window.get());
    layout->addWidget(button);
    ASSERT_TRUE(showActive());
    ASSERT_TRUE(tabTo(button));
    auto* ring = window->findChild<QFocusFrame*>(QStringLiteral("vazeFocusRing"));
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(ring->isVisible());
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window.get());
    ASSERT_NE(root, nullptr);
    for (int i = 0; i < root->childCount(); ++i)
        EXPECT_NE(root->child(i)->object(), ring);
}

} // namespace
