#include "WidgetTestSupport.h"

#include "design/VazeButton.h"
#include "design/VazeFocusRing.h"
#include "design/VazeGlassCheckBox.h"
#include "design/VazeGlassInputField.h"
#include "design/VazeGlassPainter.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusFrame>
#include <QHBoxLayout>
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
        // The ring is placed once the turn's layouts have run.
        QTest::qWait(10);
        return ::testing::AssertionSuccess();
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
    expectRingAround(shot(1), inWindow(preset), 1, "preset");

    ASSERT_TRUE(tabTo(half));
    page->verticalScrollBar()->setValue(60 + half->height() / 2);
    // The ring follows the scroll once the turn's moves are done.
    QTest::qWait(20);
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
