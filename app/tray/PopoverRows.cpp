/*
 * Implements the popover's self-drawn buttons, all sharing one base that owns a ToolHoverEasing:
 * its progress, 0 at rest and 1 under the pointer, repaints the widget on every change and blends
 * each colour, alpha and scale between a rest value and a hovered value. Each subclass builds its
 * size hint from fixed padding constants and the advance of its text in the same font it paints
 * with, so the hint and the drawing agree. Action and tool rows compute rectangles from the
 * leading edge and pass them through onLeadingSide before drawing. A click reaches the stored
 * action through the clicked signal.
 */
#include "tray/PopoverRows.h"

#include "widgets/ToolHoverEasing.h"
#include "widgets/ToolHoverState.h"

#include "design/VazeColors.h"
#include "design/VazeFocusRing.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSymbols.h"
#include "design/VazeTextFit.h"
#include "localization/VazeLanguageEnvironment.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace VevoZov;

namespace {

// Plates and borders are white, and only their eased alpha changes.
QColor white(qreal alpha) {
    return withAlpha(Qt::white, alpha);
}

int ceilToInt(qreal value) {
    // The 1e-9 keeps floating error from adding a pixel: 40.0000000001 gives 40, while a real 40.5
    // still gives 41.
    return static_cast<int>(std::ceil(value - 1e-9));
}

// A plate of continuous corners filling the row; nothing when fully transparent.
void paintPlate(QPainter& painter, const QRectF& frame, qreal radius, const QColor& fill) {
    // Tool rows and footer buttons have a fill alpha of 0 at rest, so no plate is drawn for them
    // until hovered.
    if (fill.alpha() > 0)
        painter.fillPath(VazeGlassPainter::continuousRect(frame, radius), fill);
}

// A symbol of `side` pixels centred in a column starting at x.
QRectF symbolRect(qreal columnLeft, qreal columnWidth, qreal side, const QRectF& frame) {
    // With a left of 8, a column of 16 and a side of 12, the symbol starts at x = 8 + (16 - 12) /
    // 2 = 10 and is centred on the frame vertically.
    return {columnLeft + (columnWidth - side) / 2, frame.center().y() - side / 2, side, side};
}

void drawOneLine(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                 const QColor& color, Qt::Alignment alignment = Qt::AlignLeft) {
    painter.setFont(font);
    painter.setPen(color);
    // The width is clamped at 0 so a row squeezed below its fixed parts elides to nothing instead
    // of passing a negative width.
    painter.drawText(rect, alignment | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max<qreal>(0, rect.width())));
}

// A rectangle laid out from the leading edge, on the widget's side of it.
QRectF onLeadingSide(const QWidget* widget, const QRectF& leading) {
    return vazeLeadingRect(widget, QRectF(widget->rect()), leading);
}

// The room kept clear between an action's title and its chord.
constexpr qreal kChordGap = 12;

// Action row metrics.
constexpr qreal kActionPaddingX = 8;
constexpr qreal kActionPaddingY = 6.5;
constexpr qreal kActionSpacing = 8;
constexpr qreal kActionRadius = 7;
// Tool row metrics.
constexpr qreal kToolPaddingX = 8;
constexpr qreal kToolPaddingY = 6;
constexpr qreal kToolSpacing = 9;
constexpr qreal kToolRadius = 7;
constexpr qreal kChevronSize = 9;
// Shared by both rows: the symbol's column and size.
constexpr qreal kIconColumn = 16;
constexpr qreal kIconSize = 12;
// Footer button metrics.
constexpr qreal kFooterPaddingX = 8;
constexpr qreal kFooterPaddingY = 5;
constexpr qreal kFooterSpacing = 5;
constexpr qreal kFooterRadius = 6.5;
constexpr qreal kFooterIconSize = 11;
// Swatch chip: room around the tile for its growth under the pointer.
constexpr qreal kChipMarginX = 2;
constexpr qreal kChipMarginY = 1;
constexpr qreal kChipRadius = 5.5;

QFont actionTitleFont() {
    // sizeHint, showsShortcut and paintEvent all measure with these same fonts; if one used
    // another style, the hint and the drawn text would disagree.
    return VazeFonts::font(VazeTextStyle::bodyMedium);
}

QFont shortcutFont() {
    return VazeFonts::font(VazeTextStyle::hint);
}

QFont footerFont() {
    return VazeFonts::font(VazeTextStyle::buttonSmall);
}

} // namespace

// ---- PopoverRowButton ----

PopoverRowButton::PopoverRowButton(std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), action_(std::move(action)),
      easing_(new ToolHoverEasing(this, hoverMilliseconds)) {
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it and Space or Return runs it; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    // qOverload picks the argument-less update among QWidget's overloads, so each eased step
    // repaints the whole button.
    connect(easing_, &ToolHoverEasing::progressChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        // An empty std::function is skipped, because calling one would throw.
        if (action_)
            action_();
    });
}

ToolHoverState* PopoverRowButton::hover() const {
    // The tool row reads this state to choose its title weight.
    return easing_->state();
}

qreal PopoverRowButton::hoverProgress() const {
    return easing_->progress();
}

void PopoverRowButton::setTitle(const QString& title) {
    // An unchanged title returns early, so no relayout or repaint follows.
    if (title == text())
        return;
    setText(title);
    setAccessibleName(title);
    // The size hints depend on the text, so the layout must ask for them again.
    updateGeometry();
    update();
}

QColor PopoverRowButton::eased(const QColor& rest, const QColor& hovered) const {
    const auto lerp = [progress = hoverProgress()](float a, float b) {
        // Each channel moves in a straight line: a red of 0.2 at rest and 1.0 when hovered gives
        // 0.6 at progress 0.5.
        return a + (b - a) * static_cast<float>(progress);
    };
    // Alpha is blended on its own beside the colour channels, so a fade from a translucent rest
    // colour to opaque white also gains opacity.
    return QColor::fromRgbF(lerp(rest.redF(), hovered.redF()), lerp(rest.greenF(), hovered.greenF()),
                            lerp(rest.blueF(), hovered.blueF()), lerp(rest.alphaF(), hovered.alphaF()));
}

// ---- PopoverActionRow ----

PopoverActionRow::PopoverActionRow(const QString& icon, const QColor& iconColor, const QString& title,
                                   const QString& shortcut, std::function<void()> action, QWidget* parent)
    : PopoverRowButton(std::move(action), parent), icon_(icon), iconColor_(iconColor), shortcut_(shortcut) {
    // The focus ring follows the plate's radius.
    VazeFocusRing::setShape(this, kActionRadius);
    setText(title);
    setAccessibleName(title);
    // The row stretches across the popover, and its height stays at the hint.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor PopoverActionRow::titleColor() const {
    return eased(VazeGlassTokens::textPrimary(), QColor(Qt::white));
}

QColor PopoverActionRow::fillColor() const {
    // The plate goes from 4% to 10% white, 7% halfway through.
    return white(eased(0.04, 0.10));
}

QSize PopoverActionRow::sizeHint() const {
    const QFontMetricsF title(actionTitleFont());
    const QFontMetricsF hint(shortcutFont());
    // With a title font 17 pixels high as the tallest part, the height is 2 * 6.5 + 17 = 30.
    const qreal content = std::max({title.height(), hint.height(), kIconSize});
    // Padding, icon column and spacing make 40, so a title 100 wide and a reminder 40 wide give 40
    // + 100 + 12 + 40 = 192.
    return {ceilToInt(2 * kActionPaddingX + kIconColumn + kActionSpacing + title.horizontalAdvance(text()) +
                      kChordGap + hint.horizontalAdvance(shortcut_)),
            ceilToInt(2 * kActionPaddingY + content)};
}

QSize PopoverActionRow::minimumSizeHint() const {
    // Only the leading parts are kept: the title may elide to nothing and the reminder may be
    // hidden, leaving 40.
    return {ceilToInt(2 * kActionPaddingX + kIconColumn + kActionSpacing), sizeHint().height()};
}

bool PopoverActionRow::showsShortcut() const {
    const qreal titleLeft = kActionPaddingX + kIconColumn + kActionSpacing;
    // The test needs the whole title, the gap, the reminder and the trailing padding, which is the
    // sizeHint width: with 100 and 40 it needs 192, so a row 191 wide hides the reminder.
    return titleLeft + QFontMetricsF(actionTitleFont()).horizontalAdvance(text()) + kChordGap +
               QFontMetricsF(shortcutFont()).horizontalAdvance(shortcut_) + kActionPaddingX <=
           width();
}

void PopoverActionRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    // The plate goes down first, so the symbol and texts are drawn over it.
    paintPlate(painter, frame, kActionRadius, fillColor());
    VazeSymbols::paint(painter, icon_,
                       onLeadingSide(this, symbolRect(kActionPaddingX, kIconColumn, kIconSize, frame)),
                       iconColor_);
    const qreal titleLeft = kActionPaddingX + kIconColumn + kActionSpacing;
    // Without the reminder, the title may run up to the trailing padding.
    qreal titleRight = frame.width() - kActionPaddingX;
    // The title keeps its whole text; where it and the chord do not both fit, the chord gives way.
    if (showsShortcut()) {
        const QFont hintFont = shortcutFont();
        const qreal hintWidth = QFontMetricsF(hintFont).horizontalAdvance(shortcut_);
        // The reminder sits flush against the trailing padding and spans the full height, and
        // drawOneLine centres it vertically.
        const QRectF hintRect(frame.width() - kActionPaddingX - hintWidth, 0, hintWidth, frame.height());
        drawOneLine(painter, onLeadingSide(this, hintRect), shortcut_, hintFont,
                    VazeGlassTokens::textMuted());
        // showsShortcut has already checked that the whole title fits before this gap, so the
        // title is not cut while the reminder shows.
        titleRight = hintRect.left() - kChordGap;
    }
    // With the reminder hidden, only a title wider than the room left is elided.
    drawOneLine(painter, onLeadingSide(this, QRectF(titleLeft, 0, titleRight - titleLeft, frame.height())),
                text(), actionTitleFont(), titleColor());
}

// ---- PopoverToolRow ----

PopoverToolRow::PopoverToolRow(const QString& icon, const QString& title, const QColor& accent,
                               std::function<void()> action, QWidget* parent)
    : PopoverRowButton(std::move(action), parent), icon_(icon), accent_(accent) {
    VazeFocusRing::setShape(this, kToolRadius);
    setText(title);
    setAccessibleName(title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QColor PopoverToolRow::iconColor() const {
    // The accent's own alpha is scaled from 82% to 100%, so a translucent accent keeps its
    // proportion.
    return withAlpha(accent_, accent_.alphaF() * eased(0.82, 1.0));
}

QColor PopoverToolRow::titleColor() const {
    const QColor& primary = VazeGlassTokens::textPrimary();
    // At rest the title has 90% of the primary text's alpha, and it turns white as the pointer
    // eases in.
    return eased(withAlpha(primary, primary.alphaF() * 0.9), QColor(Qt::white));
}

QFont PopoverToolRow::titleFont() const {
    // The weight switches at once on the hover state instead of following the eased progress.
    return VazeFonts::font(hover()->isHovered() ? VazeTextStyle::bodyMedium : VazeTextStyle::body);
}

QColor PopoverToolRow::fillColor() const {
    // The fill starts at alpha 0, so a resting tool row paints no plate.
    return white(eased(0, 0.09));
}

qreal PopoverToolRow::chevronOpacity() const {
    return eased(0, 0.9);
}

QRectF PopoverToolRow::chevronRect() const {
    const QRectF frame(rect());
    return onLeadingSide(this, {frame.right() + 1 - kToolPaddingX - kChevronSize,
                                frame.center().y() - kChevronSize / 2, kChevronSize, kChevronSize});
}

QSize PopoverToolRow::sizeHint() const {
    // Measured in the hovered weight, the wider one, so the pointer never changes the hint.
    const QFontMetricsF title(VazeFonts::font(VazeTextStyle::bodyMedium));
    const qreal content = std::max({title.height(), kIconSize, kChevronSize});
    // The fixed parts add up to 8 + 8 + 16 + 9 + 9 + 9 = 59, plus the title's medium-weight
    // advance.
    return {ceilToInt(2 * kToolPaddingX + kIconColumn + kToolSpacing + title.horizontalAdvance(text()) +
                      kToolSpacing + kChevronSize),
            ceilToInt(2 * kToolPaddingY + content)};
}

QSize PopoverToolRow::minimumSizeHint() const {
    // The chevron and both spacings keep their room, and the title may elide to nothing.
    return {ceilToInt(2 * kToolPaddingX + kIconColumn + 2 * kToolSpacing + kChevronSize),
            sizeHint().height()};
}

void PopoverToolRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    paintPlate(painter, frame, kToolRadius, fillColor());
    VazeSymbols::paint(painter, icon_,
                       onLeadingSide(this, symbolRect(kToolPaddingX, kIconColumn, kIconSize, frame)),
                       iconColor());
    const QRectF chevron = chevronRect();
    // At rest the opacity is 0 and the chevron is skipped; save and restore keep the flip from
    // reaching the title.
    if (const qreal opacity = chevronOpacity(); opacity > 0) {
        const QColor& muted = VazeGlassTokens::textMuted();
        painter.save();
        // Points to the trailing edge: mirrored in right to left.
        if (isRightToLeft()) {
            // The flip is taken about the chevron's centre, so the mirrored symbol stays inside
            // its rectangle.
            painter.translate(chevron.center());
            painter.scale(-1, 1);
            painter.translate(-chevron.center());
        }
        VazeSymbols::paint(painter, u"chevron.right", chevron, withAlpha(muted, muted.alphaF() * opacity));
        painter.restore();
    }
    const qreal titleLeft = kToolPaddingX + kIconColumn + kToolSpacing;
    // The title stops one spacing before the chevron's room even while the chevron is hidden, so
    // hovering never moves the title.
    const qreal chevronLeading = frame.width() - kToolPaddingX - kChevronSize;
    drawOneLine(
        painter,
        onLeadingSide(this, QRectF(titleLeft, 0, chevronLeading - kToolSpacing - titleLeft, frame.height())),
        text(), titleFont(), titleColor());
}

// ---- PopoverSwatchChip ----

PopoverSwatchChip::PopoverSwatchChip(const VedeRirurCore::ColorValue& swatch, std::function<void()> action,
                                     QWidget* parent)
    : PopoverRowButton(std::move(action), parent), swatch_(swatch) {
    VazeFocusRing::setShape(this, kChipRadius);
    // The chip keeps exactly its hint, margins included.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Tooltip and accessible name both show the hex, and setSwatch keeps them in step.
    setToolTip(hex());
    setAccessibleName(hex());
}

QString PopoverSwatchChip::hex() const {
    return QString::fromStdString(swatch_.hexWithOptionalAlpha());
}

void PopoverSwatchChip::setSwatch(const VedeRirurCore::ColorValue& swatch) {
    // An equal swatch returns early, so no repaint follows.
    if (swatch == swatch_)
        return;
    swatch_ = swatch;
    setToolTip(hex());
    setAccessibleName(hex());
    update();
}

QColor PopoverSwatchChip::fillColor() const {
    // Components are clamped to 0..1 before QColor gets them, so a component of 1.2 is drawn as
    // 1.0.
    const auto channel = [](double value) { return static_cast<float>(std::clamp(value, 0.0, 1.0)); };
    return QColor::fromRgbF(channel(swatch_.red), channel(swatch_.green), channel(swatch_.blue),
                            channel(swatch_.alpha));
}

QColor PopoverSwatchChip::borderColor() const {
    return white(eased(0.18, 0.55));
}

qreal PopoverSwatchChip::scale() const {
    // The tile grows from 1.0 to 1.08 of its size as the pointer eases in.
    return eased(1.0, hoverScale);
}

QSize PopoverSwatchChip::sizeHint() const {
    // 26 by 22 plus the margins gives 30 by 24; at the full scale the tile becomes 28.08 by 23.76,
    // which still fits.
    return {ceilToInt(tileWidth + 2 * kChipMarginX), ceilToInt(tileHeight + 2 * kChipMarginY)};
}

QRectF PopoverSwatchChip::tileRect() const {
    const QPointF centre = QRectF(rect()).center();
    // The tile is centred in the widget at its unscaled size, and painting scales it only
    // afterwards.
    return {centre.x() - tileWidth / 2, centre.y() - tileHeight / 2, tileWidth, tileHeight};
}

bool PopoverSwatchChip::hitButton(const QPoint& pos) const {
    // Clicks are tested against the unscaled tile with its continuous corners, so the corners and
    // the margin do not count; adding 0.5 tests the centre of the pixel.
    return VazeGlassPainter::continuousRect(tileRect(), kChipRadius)
        .contains(QPointF(pos) + QPointF(0.5, 0.5));
}

void PopoverSwatchChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = tileRect();
    const qreal factor = scale();
    // The growth is taken about the tile's centre so it spreads evenly into the margin on each
    // side.
    painter.translate(tile.center());
    painter.scale(factor, factor);
    painter.translate(-tile.center());
    paintPlate(painter, tile, kChipRadius, fillColor());
    // A 0.5-pixel line inside the tile's edge.
    painter.setPen(QPen(borderColor(), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(
        VazeGlassPainter::continuousRect(tile.adjusted(0.25, 0.25, -0.25, -0.25), kChipRadius - 0.25));
}

// ---- PopoverFooterButton ----

PopoverFooterButton::PopoverFooterButton(const QString& title, const std::optional<QString>& icon,
                                         const QColor& foreground, std::function<void()> action,
                                         QWidget* parent)
    : PopoverRowButton(std::move(action), parent), icon_(icon), foreground_(foreground) {
    VazeFocusRing::setShape(this, kFooterRadius);
    setText(title);
    setAccessibleName(title);
    // The button never grows wider than its hint, but it may shrink below it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

QColor PopoverFooterButton::contentColor() const {
    return eased(foreground_, QColor(Qt::white));
}

QColor PopoverFooterButton::fillColor() const {
    return white(eased(0, 0.09));
}

QSize PopoverFooterButton::sizeHint() const {
    const QFontMetricsF metrics(footerFont());
    // The symbol and its spacing add width only when an icon is given.
    const qreal iconWidth = icon_ ? kFooterIconSize + kFooterSpacing : 0;
    return {ceilToInt(2 * kFooterPaddingX + iconWidth + metrics.horizontalAdvance(text())),
            ceilToInt(2 * kFooterPaddingY + std::max(metrics.height(), kFooterIconSize))};
}

QSize PopoverFooterButton::minimumSizeHint() const {
    const QSize whole = sizeHint();
    // The minimum is the full hint narrowed by the width vazeTextGiveWay returns for the title.
    return {whole.width() - vazeTextGiveWay(QFontMetricsF(footerFont()), text()), whole.height()};
}

void PopoverFooterButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    paintPlate(painter, frame, kFooterRadius, fillColor());
    const QColor color = contentColor();
    qreal x = kFooterPaddingX;
    if (icon_) {
        VazeSymbols::paint(painter, *icon_, symbolRect(x, kFooterIconSize, kFooterIconSize, frame), color);
        x += kFooterIconSize + kFooterSpacing;
    }
    // The title fills from just after the optional symbol to the trailing padding.
    const QRectF title(x, 0, frame.width() - kFooterPaddingX - x, frame.height());
    drawOneLine(painter, title, text(), footerFont(), color);
    // The flag is true exactly when the full advance is wider than the rectangle, which is when
    // drawOneLine elided the title.
    vazeShowWholeTextWhileCut(this, text(),
                              QFontMetricsF(footerFont()).horizontalAdvance(text()) > title.width());
}
