/*
 * Paints the kit's two button looks, a solid primary one and a glass one, on a QAbstractButton
 * that keeps the click and check behaviour. The style setters choose the metrics, the focus-ring
 * radius and whether the active look applies. Pressing drives progress_ from 0 to 1, which primary
 * buttons animate and glass buttons jump to. labelSize(), sizeHint() and paintEvent share one font
 * and padding model, so the label fits the size asked for. A squeezed button first gives up
 * padding, then elides its label.
 */
#include "design/VazeButton.h"

#include "design/VazeAccessible.h"
#include "design/VazeFocusRing.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeMotion.h"
#include "design/VazeProductPalette.h"
#include "design/VazeSymbols.h"
#include "design/VazeTextFit.h"
#include "localization/VazeLanguageEnvironment.h"

#include <QAccessible>
#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace VevoZov {

namespace {

// Per-look sizes in pixels: label font, padding on each side, and a corner radius used both for
// painting and for the focus ring.
struct Metrics {
    qreal fontSize;
    QFont::Weight weight;
    qreal paddingX;
    qreal paddingY;
    qreal radius;
};
constexpr Metrics kPrimary{13, QFont::DemiBold, VazeButton::primaryPaddingX, VazeButton::primaryPaddingY, 9};
constexpr Metrics kGlass{12.5, QFont::Medium, 11, 6, 8};
constexpr qreal kSymbolGap = 6;
// When fully pressed, a primary button shrinks to 98 %, while a glass one fades to 78 % of its
// opacity instead.
constexpr qreal kPressedScale = 0.98;
constexpr qreal kPressedOpacity = 0.78;
// Multiplies with the pressed fade rather than replacing it.
constexpr qreal kDisabledOpacity = 0.45;
constexpr int kPressMilliseconds = 120;

// Function-local statics, so each colour is built on first use rather than during static
// initialisation.
const QColor& primaryInkColor() {
    static const QColor color = vazeColorFromHex(0x000000, 0.9);
    return color;
}
const QColor& primaryFillAtRest() {
    static const QColor color = vazeColorFromHex(0xFFFFFF, 0.96);
    return color;
}
const QColor& primaryFillPressed() {
    static const QColor color = vazeColorFromHex(0xFFFFFF, 0.82);
    return color;
}

const Metrics& metrics(bool primary) {
    return primary ? kPrimary : kGlass;
}

} // namespace

VazeButton::VazeButton(const QString& text, VazePrimaryButtonStyle style, QWidget* parent)
    : QAbstractButton(parent) {
    // init() must come first: the glass style setter stops animation_, which init() creates.
    init();
    setText(text);
    setButtonStyle(style);
}

VazeButton::VazeButton(const QString& text, VazeGlassButtonStyle style, QWidget* parent)
    : QAbstractButton(parent) {
    init();
    setText(text);
    setButtonStyle(style);
}

VazeButton::~VazeButton() = default;

const QColor& VazeButton::primaryInk() {
    return primaryInkColor();
}

QFont VazeButton::primaryLabelFont() {
    return VazeFonts::system(kPrimary.fontSize, kPrimary.weight);
}

void VazeButton::init() {
    // Before the label is set: setting it asks for the button's interface, which stays.
    vazeInstallAccessibility();
    // Never wider than its label needs; where the row is narrower the label gives way and is cut.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // Tab reaches it; a click leaves the focus where it was, so no ring lingers after one.
    setFocusPolicy(Qt::TabFocus);
    // Parented to the button; only primary buttons run it, moving progress_ between 0 and 1.
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(kPressMilliseconds);
    animation_->setEasingCurve(VazeMotion::easeOut());
    // Each animation frame stores the value and repaints; scale and fill read progress_ when
    // painted.
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toReal();
        update();
    });
    // isDown() also changes without a signal (a drag leaving the button), so paint events follow it too.
    connect(this, &QAbstractButton::pressed, this, &VazeButton::followPressedState);
    connect(this, &QAbstractButton::released, this, &VazeButton::followPressedState);
}

void VazeButton::setButtonStyle(VazePrimaryButtonStyle) {
    // Primary buttons have no active look, so active_ is cleared; a running press animation is
    // left as it is.
    primary_ = true;
    VazeFocusRing::setShape(this, kPrimary.radius);
    active_ = false;
    updateGeometry();
    update();
}

void VazeButton::setButtonStyle(VazeGlassButtonStyle style) {
    primary_ = false;
    VazeFocusRing::setShape(this, kGlass.radius);
    active_ = style.isActive;
    // Glass buttons don't animate, so any primary press animation is cut and progress snaps to the
    // current press.
    animation_->stop();
    progress_ = isDown() ? 1 : 0;
    animatingDown_ = isDown();
    updateGeometry();
    update();
}

void VazeButton::setActive(bool active) {
    if (active_ == active)
        return;
    active_ = active;
    update();
    // Only buttons that read as a toggle or a choice announce the change, and only while an
    // assistive client listens.
    if (vazeActiveMeaning(this) != VazeActiveMeaning::none && QAccessible::isActive()) {
        // The state set marks which flag changed, not its new value; the reader then asks the
        // button's interface.
        QAccessible::State changed;
        changed.checked = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void VazeButton::setSymbol(const QString& symbol) {
    symbol_ = symbol;
    updateGeometry();
    update();
}

void VazeButton::setLabelFont(const QFont& font) {
    labelFont_ = font;
    updateGeometry();
    update();
}

QFont VazeButton::labelFont() const {
    // An explicit label font overrides the look's own for good, even across a later style change.
    if (labelFont_)
        return *labelFont_;
    const Metrics& m = metrics(primary_);
    return VazeFonts::system(m.fontSize, m.weight);
}

qreal VazeButton::currentScale() const {
    // Progress 0.5 gives 1 − 0.02 × 0.5 = 0.99; glass buttons always paint at 1.
    return primary_ ? 1 - (1 - kPressedScale) * progress_ : 1;
}

QColor VazeButton::currentFill() const {
    if (!primary_)
        return active_ ? VazeGlassTokens::surface3() : VazeGlassTokens::surface2();
    const QColor& rest = primaryFillAtRest();
    const QColor& pressed = primaryFillPressed();
    QColor fill = rest;
    // Only the alpha moves, the colour stays white: 0.96 at rest, 0.82 pressed, 0.89 halfway.
    fill.setAlphaF(static_cast<float>(rest.alphaF() + (pressed.alphaF() - rest.alphaF()) * progress_));
    return fill;
}

void VazeButton::followPressedState() {
    const bool down = isDown();
    // Glass buttons jump straight to the new state with no animation.
    if (!primary_) {
        progress_ = down ? 1 : 0;
        animatingDown_ = down;
        update();
        return;
    }
    // The pressed signal and a later paint event can both report the same state; this keeps the
    // second from restarting the animation.
    if (down == animatingDown_)
        return;
    animatingDown_ = down;
    animation_->stop();
    // Starting from the current progress lets a release mid-press reverse from where the shrink
    // had reached.
    animation_->setStartValue(progress_);
    animation_->setEndValue(down ? 1.0 : 0.0);
    // The duration is asked for again on each press instead of being fixed when init() ran.
    animation_->setDuration(VazeMotion::duration(kPressMilliseconds));
    animation_->start();
}

void VazeButton::changeEvent(QEvent* event) {
    // Either change can alter the label's metrics, so the layout must ask for the size hint again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
    QAbstractButton::changeEvent(event);
}

void VazeButton::setSymbolColor(const QColor& color) {
    // Skips the repaint when the colour is unchanged.
    if (symbolColor_ == color)
        return;
    symbolColor_ = color;
    update();
}

QSizeF VazeButton::labelSize() const {
    const QFontMetricsF fm(labelFont());
    const qreal textWidth = text().isEmpty() ? 0 : fm.horizontalAdvance(text());
    // The symbol side is 82 % of the line height, rounded: a 16-pixel line gives 13.
    const qreal symbolSide = symbol_.isEmpty() ? 0 : std::round(fm.height() * 0.82);
    // The gap appears only when both a symbol and text are shown.
    const qreal gap = (textWidth > 0 && symbolSide > 0) ? kSymbolGap : 0;
    return {textWidth + gap + symbolSide, fm.height()};
}

QSize VazeButton::sizeHint() const {
    const Metrics& m = metrics(primary_);
    const QSizeF label = labelSize();
    // A glass label 60 wide and 16 high asks for 60 + 22 = 82 by 16 + 12 = 28.
    return {static_cast<int>(std::ceil(label.width() + 2 * m.paddingX)),
            static_cast<int>(std::ceil(label.height() + 2 * m.paddingY))};
}

QSize VazeButton::minimumSizeHint() const {
    // Squeezed, the padding gives up to half of itself before the label is cut.
    const QSize whole = sizeHint();
    // Each side may give half its padding, so both together give paddingX: 82 − 11 for a glass
    // button before the label's own give-way.
    const int padding = static_cast<int>(std::floor(metrics(primary_).paddingX));
    return {whole.width() - padding - vazeTextGiveWay(QFontMetricsF(labelFont()), text()), whole.height()};
}

void VazeButton::paintEvent(QPaintEvent*) {
    if (isDown() != animatingDown_)
        followPressedState();
    const Metrics& m = metrics(primary_);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    qreal opacity = isEnabled() ? 1 : kDisabledOpacity;
    // Only glass buttons fade when pressed; primary ones shrink instead.
    if (!primary_ && isDown())
        opacity *= kPressedOpacity;
    painter.setOpacity(opacity);

    const QRectF bounds(rect());
    const qreal scale = currentScale();
    // Scaling about the centre keeps a pressed button shrinking in place rather than towards its
    // top-left corner.
    if (scale != 1) {
        painter.translate(bounds.center());
        painter.scale(scale, scale);
        painter.translate(-bounds.center());
    }
    const QColor border = primary_  ? QColor(Qt::transparent)
                          : active_ ? VazeGlassTokens::borderStrong()
                                    : VazeGlassTokens::borderSubtle();
    VazeGlassPainter::paintShape(painter, bounds, m.radius, currentFill(), border);

    const QColor& ink = primary_ ? primaryInk() : VazeGlassTokens::textPrimary();
    const QFont font = labelFont();
    const QFontMetricsF fm(font);
    const QSizeF label = labelSize();
    // A glass button 75 wide with hint 82 has squeeze 7, so each side keeps max(5.5, 11 − 3.5) =
    // 7.5. From a squeeze of 11 on, padding stays at 5.5 and the label is cut.
    const qreal squeeze = std::max(0, sizeHint().width() - width());
    const qreal paddingX = std::max(m.paddingX / 2, m.paddingX - squeeze / 2);
    const QRectF content = bounds.adjusted(paddingX, m.paddingY, -paddingX, -m.paddingY);
    // Laid out from the leading edge: the symbol first, then the label; a right-to-left button mirrors both.
    const auto place = [&](const QRectF& leading) { return vazeLeadingRect(this, bounds, leading); };
    // The label block is centred when there is room, else it starts at the content's leading edge.
    qreal x = content.left() + std::max(qreal(0), (content.width() - label.width()) / 2);
    if (!symbol_.isEmpty()) {
        const qreal side = std::round(fm.height() * 0.82);
        VazeSymbols::paint(painter, symbol_, place(QRectF(x, bounds.center().y() - side / 2, side, side)),
                           symbolColor_.isValid() ? symbolColor_ : ink);
        // The gap is added only when text follows the symbol.
        x += side + (text().isEmpty() ? 0 : kSymbolGap);
    }
    if (!text().isEmpty()) {
        painter.setFont(font);
        painter.setPen(ink);
        const QRectF textRect(x, content.top(), content.right() - x, content.height());
        // AlignLeft is the leading edge in the painter's (the button's) direction.
        const QRectF shown =
            isRightToLeft()
                ? place(QRectF(x, content.top(), std::min(textRect.width(), fm.horizontalAdvance(text()) + 1),
                               content.height()))
                : textRect;
        // The half-pixel slack keeps a label that exactly fits from being cut by rounding.
        const QString elided = fm.elidedText(text(), Qt::ElideRight, textRect.width() + 0.5);
        // Passes the full text along with whether the drawn label was cut.
        vazeShowWholeTextWhileCut(this, text(), elided != text());
        painter.drawText(shown, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
    }
}

} // namespace VevoZov
