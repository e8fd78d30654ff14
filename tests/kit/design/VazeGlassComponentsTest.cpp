/*
 * Renders each glass component over the deep amber ground and compares single pixels with the
 * ground's colour at the same spot. The expected colour is built by compositing the component's
 * design tokens over that ground. Alongside the pixel checks, the tests verify size hints derived
 * from font metrics and padding, press animations, toast wrapping and input-field margins. The
 * press-easing test is the only one that turns animations on.
 */
#include "WidgetTestSupport.h"

#include "design/VazeButton.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassInputField.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeGroundBackground.h"
#include "design/VazeMotion.h"
#include "design/VazeSymbolLabel.h"
#include "design/VazeToastBanner.h"
#include "design/VazeVersionBadge.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace VevoZov;
using VedeRirurTest::colorNear;
using VedeRirurTest::composite;
using VedeRirurTest::findControl;
using VedeRirurTest::renderOnGround;

namespace {

// The pixel at p of the widget drawn on the ground, and the bare ground's pixel there.
struct Sample {
    QColor drawn;
    QColor ground;
};

// Paints the bare ground into a second image of the same size. Because the gradient varies with
// position, each expected colour must be composited over the ground pixel at that exact point. The
// image is filled black first because a new QImage holds undefined pixels.
Sample sample(QWidget* widget, QPoint p) {
    const QImage drawn = renderOnGround(widget, 1);
    QImage ground(drawn.size(), QImage::Format_ARGB32_Premultiplied);
    ground.fill(Qt::black);
    QPainter painter(&ground);
    VazeGroundBackground::paint(painter, QRectF(ground.rect()), VazeProductPalette::deepAmber);
    painter.end();
    return {drawn.pixelColor(p), ground.pixelColor(p)};
}

TEST(VazeGroundBackground, ClicksReachTheWidgetBelow) {
    QWidget window;
    window.resize(240, 120);
    auto* button = new QPushButton(QStringLiteral("Below"), &window);
    button->setGeometry(20, 20, 100, 40);
    auto* ground = new VazeGroundBackground(VazeProductPalette::deepAmber, &window);
    ground->setGeometry(window.rect());
    // The ground is raised above the button, yet childAt still finds the button. That means the
    // ground takes no part in mouse hit-testing.
    ground->raise();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.childAt(60, 40), button);

    QSignalSpy clicked(button, &QPushButton::clicked);
    // The click goes through the window handle so that Qt's own hit-testing picks the receiver,
    // instead of delivering the event straight to the button.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(60, 40));
    EXPECT_EQ(clicked.count(), 1);
}

TEST(VazeGroundBackground, GradientRunsFromTheTopLeftStopToTheBottomRightStop) {
    QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    VazeGroundBackground::paint(painter, QRectF(image.rect()), VazeProductPalette::deepAmber);
    painter.end();
    const VazeGroundStops stops = VazeProductPalette(VazeProductPalette::deepAmber).groundStops();
    // The corner carries the glow (white at 0.09 within 20 px of it); the far corner none of it.
    EXPECT_TRUE(
        colorNear(image.pixelColor(0, 0), composite(QColor::fromRgbF(1, 1, 1, 0.09f), stops.topLeft), 3));
    // The bottom-right pixel is the plain end stop, with no glow mixed in.
    EXPECT_TRUE(colorNear(image.pixelColor(399, 299), stops.bottomRight, 3));
}

TEST(VazeGlassButton, ActiveAndInactiveFillsAndBorders) {
    // The references bind to the token accessors' results, so each case holds the active and
    // inactive style's fill and border side by side.
    const struct {
        bool active;
        const QColor& fill;
        const QColor& border;
    } cases[] = {
        {true, VazeGlassTokens::surface3(), VazeGlassTokens::borderStrong()},
        {false, VazeGlassTokens::surface2(), VazeGlassTokens::borderSubtle()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.active ? "active" : "inactive");
        VazeButton button(QStringLiteral("Pretty JSON"), VazeGlassButtonStyle{c.active});
        button.resize(button.sizeHint());
        const int midY = button.height() / 2;
        const Sample inside = sample(&button, {4, midY});
        EXPECT_TRUE(colorNear(inside.drawn, composite(c.fill, inside.ground)));
        // The border is drawn inside the shape, over the fill, on the edge's own pixel column.
        const Sample edge = sample(&button, {0, midY});
        // At column 0 the expected colour stacks the border over the fill over the ground, which
        // shows the border is painted inside the shape.
        EXPECT_TRUE(colorNear(edge.drawn, composite(c.border, composite(c.fill, edge.ground))));
    }
}

TEST(VazeGlassButton, PressedDrawsAtReducedOpacityWithoutScaling) {
    VazeButton button(QStringLiteral("Copy"), VazeGlassButtonStyle{true});
    button.resize(button.sizeHint());
    button.setDown(true);
    // A pressed glass button keeps scale 1 and shows the press only through opacity.
    EXPECT_EQ(button.currentScale(), 1);
    const Sample inside = sample(&button, {4, button.height() / 2});
    QColor fill = VazeGlassTokens::surface3();
    // The pressed fill is the active fill with its alpha multiplied by 0.78.
    fill.setAlphaF(fill.alphaF() * 0.78f);
    EXPECT_TRUE(colorNear(inside.drawn, composite(fill, inside.ground)));
}

TEST(VazePrimaryButton, PressEasesToFill082AndScale098AndBack) {
    // The easing itself is under test: animations on for this test only.
    struct MotionOn {
        // This guard turns animations back off on every way out of the test, including the early
        // return from a failed ASSERT.
        MotionOn() { VazeMotion::setEnabled(true); }
        ~MotionOn() { VazeMotion::setEnabled(false); }
    } motionOn;
    QWidget window;
    auto* button = new VazeButton(QStringLiteral("Save PNG..."), VazePrimaryButtonStyle{}, &window);
    button->move(0, 0);
    window.resize(button->sizeHint() + QSize(20, 20));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // At rest the primary fill is white at alpha 0.96. The comparison is on exact rgba values.
    const QColor atRest = QColor::fromRgbF(1, 1, 1, 0.96f);
    EXPECT_EQ(button->currentFill().rgba(), atRest.rgba());

    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    // This polls until the eased scale settles at 0.98, within 1e-9, and only then samples the
    // fill.
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::abs(button->currentScale() - 0.98) < 1e-9; }))
        << "pressed scale, at " << button->currentScale();
    EXPECT_NEAR(button->currentFill().alphaF(), 0.82, 1e-3);
    const Sample inside = sample(button, {6, button->height() / 2});
    EXPECT_TRUE(colorNear(inside.drawn, composite(QColor::fromRgbF(1, 1, 1, 0.82f), inside.ground)));
    // Scaled about its centre: the outermost pixel column is no longer covered by the pill.
    const Sample corner = sample(button, {0, button->height() / 2});
    // Once the pill shrinks, the left column shows mostly ground, so it is darker than half-white
    // over the ground.
    EXPECT_LT(corner.drawn.lightness(),
              composite(QColor::fromRgbF(1, 1, 1, 0.5f), corner.ground).lightness());

    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_GT(button->pressProgress(), 0.0); // it eases back rather than jumping
    EXPECT_TRUE(QTest::qWaitFor([&] { return button->pressProgress() == 0.0; })) << "eased back to rest";
    ASSERT_EQ(button->pressProgress(), 0.0);
    EXPECT_EQ(button->currentScale(), 1.0);
}

TEST(VazeButton, SizeFollowsPaddingAndLabel) {
    VazeButton primary(QStringLiteral("Generate"), VazePrimaryButtonStyle{});
    VazeButton glass(QStringLiteral("Generate"), VazeGlassButtonStyle{});
    const QFontMetricsF primaryMetrics(VazeFonts::system(13, QFont::DemiBold));
    // The primary button's size hint is ceil(text height + 14) by ceil(label advance + 28), which
    // is 7 px of padding per side vertically and 14 px per side horizontally.
    EXPECT_EQ(primary.sizeHint().height(), static_cast<int>(std::ceil(primaryMetrics.height() + 14)));
    EXPECT_EQ(primary.sizeHint().width(),
              static_cast<int>(std::ceil(primaryMetrics.horizontalAdvance(QStringLiteral("Generate")) + 28)));
    EXPECT_GT(glass.sizeHint().width(), 22);
    VazeButton withSymbol(QStringLiteral("Generate"), VazeGlassButtonStyle{});
    withSymbol.setSymbol(QStringLiteral("dice"));
    // Setting a symbol widens the hint by more than 6 px over the same label without one.
    EXPECT_GT(withSymbol.sizeHint().width(), glass.sizeHint().width() + 6);
}

TEST(VazeToastBanner, ShowsTheKindsSymbolAndThePlainMessage) {
    const struct {
        const char* message;
        bool isError;
        const char* symbol;
        const QColor& color;
    } cases[] = {
        {"Copied to clipboard", false, "checkmark.circle.fill", VazeGlassTokens::success()},
        {"<b>x</b>", true, "exclamationmark.triangle.fill", VazeGlassTokens::warning()},
        {"toast.copied", false, "checkmark.circle.fill", VazeGlassTokens::success()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        VazeToastBanner toast(QString::fromUtf8(c.message), c.isError);
        auto* message = findControl<QLabel>(&toast, QStringLiteral("toastMessage"));
        EXPECT_EQ(message->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(message->textFormat(), Qt::PlainText);
        EXPECT_EQ(message->palette().color(QPalette::WindowText), QColor(Qt::white));
        auto* symbol = findControl<VazeSymbolLabel>(&toast, QStringLiteral("toastSymbol"));
        EXPECT_EQ(symbol->symbol(), QLatin1String(c.symbol));
        EXPECT_EQ(symbol->color(), c.color);

        // The symbol really shows in its colour, and the capsule is the dark 0.84 black.
        toast.resize(toast.sizeHint());
        const QImage image = renderOnGround(&toast, 1);
        const QRect symbolRect = symbol->geometry();
        bool tinted = false;
        // Scans the symbol's rectangle for any pixel within 6 of the kind's colour and stops at
        // the first match.
        for (int y = symbolRect.top(); y <= symbolRect.bottom() && !tinted; ++y)
            for (int x = symbolRect.left(); x <= symbolRect.right() && !tinted; ++x)
                tinted = colorNear(image.pixelColor(x, y), c.color, 6);
        EXPECT_TRUE(tinted) << "no pixel of the symbol's colour";
        const QPoint inCapsule(toast.capsuleRect().left() + 6, toast.capsuleRect().center().y());
        // Six pixels inside the capsule's left edge, the 0.84 black over the ground must stay very
        // dark, below lightness 20.
        EXPECT_LT(image.pixelColor(inCapsule).lightness(), 20);
    }
    VazeToastBanner toast(QStringLiteral("Saved"), false);
    // Switching to an error after construction swaps the symbol to the warning triangle.
    toast.setError(true);
    EXPECT_EQ(findControl<VazeSymbolLabel>(&toast, QStringLiteral("toastSymbol"))->symbol(),
              QStringLiteral("exclamationmark.triangle.fill"));
}

TEST(VazeToastBanner, AMessageWiderThanItsLimitWrapsOntoMoreLinesWithinIt) {
    const QString longMessage = QStringLiteral(
        "Your language choice cannot be kept: Other users may change “/home/camille/.config” through its "
        "group “camille”: dominique. Take the group's write access away (chmod g-w) and the studio can keep "
        "your choice.");
    const VazeToastBanner oneLine(QStringLiteral("Copied"), false);
    const int oneLineHeight = oneLine.sizeHint().height();
    const struct {
        QString message;
        int limit;
        bool wrapped;
    } cases[] = {
        {QStringLiteral("Copied"), 0, false},
        {QStringLiteral("Copied"), 400, false},
        {longMessage, 0, false},
        {longMessage, 400, true},
        {longMessage, 700, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            (c.message.left(10) + QStringLiteral(" within ") + QString::number(c.limit)).toStdString());
        VazeToastBanner toast(c.message, true);
        const QSize natural = toast.sizeHint();
        toast.setWidthLimit(c.limit);
        EXPECT_EQ(toast.isWrapped(), c.wrapped);
        toast.resize(toast.sizeHint());
        // Polishing and then sending a synthetic resize event makes the layout place the label
        // without showing the widget.
        toast.ensurePolished();
        QResizeEvent relayout(toast.size(), toast.size());
        QApplication::sendEvent(&toast, &relayout);
        auto* message = findControl<QLabel>(&toast, QStringLiteral("toastMessage"));
        if (!c.wrapped) {
            EXPECT_EQ(toast.sizeHint(), natural) << "a message that fits keeps its one line";
            continue;
        }
        // A wrapped banner takes exactly the limit as its width.
        EXPECT_EQ(toast.width(), c.limit);
        EXPECT_GT(toast.height(), oneLineHeight);
        // Every line is there: the label is as tall as its text at its width, inside the capsule.
        EXPECT_GE(message->height(), message->heightForWidth(message->width()));
        EXPECT_TRUE(toast.capsuleRect().contains(message->geometry()));

        // The corners stay the one-line capsule's: near the top left corner the capsule is dark, where a
        // capsule as round as the taller banner would leave the ground.
        const QImage image = renderOnGround(&toast, 1);
        // This point sits 10 px right and 8 px down from the capsule's corner. It lies inside a
        // one-line capsule's rounding but would be outside a rounder one.
        const QPoint nearCorner = toast.capsuleRect().topLeft() + QPoint(10, 8);
        EXPECT_LT(image.pixelColor(nearCorner).lightness(), 20);
    }
}

TEST(VazeGlassInputField, FramelessGlassWithPaddingAndFont) {
    QLineEdit line(QStringLiteral("https://example.com/?q=1"));
    QPlainTextEdit text(QStringLiteral("{\"a\": 1}"));
    // Judging by the margins expected below, the second and third arguments become the horizontal
    // and vertical padding. For example, 10 and 7 give margins of 10, 7, 10, 7.
    vazeGlassInputField(&line, 8, 10, 7);
    vazeGlassInputField(&text, 10, 12, 9);
    const struct {
        QWidget* field;
        QMargins margins;
        // A line edit's text area is its contents rect, while a plain text edit's text area is its
        // viewport's geometry.
        QRect (*textArea)(QWidget*);
    } cases[] = {
        {&line, {10, 7, 10, 7}, [](QWidget* w) { return w->contentsRect(); }},
        {&text,
         {12, 9, 12, 9},
         [](QWidget* w) { return static_cast<QPlainTextEdit*>(w)->viewport()->geometry(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field->metaObject()->className());
        c.field->resize(220, 60);
        c.field->ensurePolished();
        QResizeEvent relayout(c.field->size(), c.field->size());
        QApplication::sendEvent(c.field, &relayout);
        EXPECT_EQ(c.textArea(c.field), c.field->rect().marginsRemoved(c.margins));
        EXPECT_EQ(c.field->font().family(), VazeFonts::systemFamily());
        EXPECT_EQ(c.field->font().pixelSize(), 13);
        EXPECT_EQ(c.field->palette().color(QPalette::Text), VazeGlassTokens::textPrimary());
        // Row 30 is the vertical middle of the 60-px-high field.
        const Sample inside = sample(c.field, {3, 30});
        EXPECT_TRUE(colorNear(inside.drawn, composite(VazeGlassTokens::surface2(), inside.ground)));
        const Sample edge = sample(c.field, {0, 30});
        EXPECT_TRUE(colorNear(edge.drawn, composite(VazeGlassTokens::borderSubtle(),
                                                    composite(VazeGlassTokens::surface2(), edge.ground))));
    }
    EXPECT_FALSE(line.hasFrame());
    EXPECT_EQ(text.frameShape(), QFrame::NoFrame);
}

TEST(VazeGlassCard, PadsItsContentAndFillsSurface1) {
    auto* content = new QLabel(QStringLiteral("Card"));
    VazeGlassCard card(14, 12, content, nullptr);
    card.resize(200, 80);
    card.layout()->activate();
    // The content is inset by 14 on every side, so its rect is 172 by 52. The second constructor
    // argument has no visible effect on this geometry.
    EXPECT_EQ(content->geometry(), QRect(14, 14, 200 - 28, 80 - 28));
    const Sample inside = sample(&card, {6, 40});
    EXPECT_TRUE(colorNear(inside.drawn, composite(VazeGlassTokens::surface1(), inside.ground)));
}

TEST(VazeVersionBadge, ShowsTheTagOrTheDetailedDisplayInACapsule) {
    const VazeAppVersion version{QStringLiteral("2.4.1"), QStringLiteral("318")};
    const QFontMetricsF fm(VazeFonts::monospaced(10, QFont::DemiBold));
    const struct {
        bool showBuild;
        const char* text;
    } cases[] = {{true, "v2.4.1 (318)"}, {false, "v2.4.1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        VazeVersionBadge badge(version, c.showBuild);
        EXPECT_EQ(badge.text(), QString::fromLatin1(c.text));
        EXPECT_EQ(badge.accessibleName(), badge.text());
        // The badge is ceil(text advance + 14) wide and ceil(line height + 5) tall, using the
        // 10-px demibold monospaced metrics.
        EXPECT_EQ(badge.sizeHint(),
                  QSize(static_cast<int>(std::ceil(fm.horizontalAdvance(badge.text()) + 14)),
                        static_cast<int>(std::ceil(fm.height() + 5))));
        badge.resize(badge.sizeHint());
        // Between the edge and the text, halfway down: surface2 over the ground.
        const Sample inside = sample(&badge, {3, badge.height() / 2});
        EXPECT_TRUE(colorNear(inside.drawn, composite(VazeGlassTokens::surface2(), inside.ground)));
    }
    VazeVersionBadge badge(version, false);
    // setVersion replaces the version and the build flag together, and the text follows at once.
    badge.setVersion({QStringLiteral("2.0"), QStringLiteral("7")}, true);
    EXPECT_EQ(badge.text(), QStringLiteral("v2.0 (7)"));
}

} // namespace
