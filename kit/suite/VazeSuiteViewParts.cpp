/*
 * Supplies the suite's shared colours and small painted widgets: a text line that shrinks or wraps
 * and elides to fit, a capsule button or badge, a gauge bar, a grid layout whose column count
 * follows its width, and a spinning activity indicator. Each widget's setters store the new value
 * and then ask Qt for a new layout and a repaint. The painting and sizing code reads those stored
 * values back. In the text line, `linesFor` alone decides the lines and the fitted font;
 * `heightForWidth` measures with it, and `relayout` caches its result for painting. In the grid,
 * `arrange` both measures and places items, so height queries and the final geometry always agree.
 */
#include "suite/VazeSuiteViewParts.h"

#include "design/VazeGlassPainter.h"
#include "design/VazeSymbols.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace VevoZov {

namespace VazeSuiteColors {

const QColor& violet() {
    static const QColor color(169, 139, 255);
    return color;
}

const QColor& cyan() {
    static const QColor color(56, 232, 255);
    return color;
}

const QColor& pink() {
    static const QColor color(255, 107, 129);
    return color;
}

const QColor& teal() {
    static const QColor color(71, 230, 193);
    return color;
}

// Scales the colour's existing alpha instead of replacing it: alpha 0.5 faded by 0.4 becomes 0.2.
QColor faded(const QColor& color, qreal opacity) {
    QColor result = color;
    result.setAlphaF(static_cast<float>(color.alphaF() * opacity));
    return result;
}

} // namespace VazeSuiteColors

// ---- VazeSuiteTextLine ----

VazeSuiteTextLine::VazeSuiteTextLine(const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent), font_(font), shownFont_(font), color_(color) {
    // Horizontally the widget may shrink below its text width but never grows past it; vertically
    // it keeps the height of one line.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

// Same text returns early, skipping a relayout. Otherwise the geometry is invalidated because
// `sizeHint` depends on the text.
void VazeSuiteTextLine::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    relayout();
}

void VazeSuiteTextLine::setColor(const QColor& color) {
    if (color == color_)
        return;
    color_ = color;
    update();
}

void VazeSuiteTextLine::setTextFont(const QFont& font) {
    font_ = font;
    updateGeometry();
    relayout();
}

void VazeSuiteTextLine::setElideMode(Qt::TextElideMode mode) {
    elide_ = mode;
    relayout();
}

void VazeSuiteTextLine::setMinimumScale(qreal scale) {
    minimumScale_ = scale;
    relayout();
}

// At least one line. Several lines switch both directions to Preferred, so a layout may give the
// widget more width and height than one line.
void VazeSuiteTextLine::setMaxLines(int lines) {
    maxLines_ = std::max(1, lines);
    setSizePolicy(maxLines_ > 1 ? QSizePolicy::Preferred : QSizePolicy::Maximum,
                  maxLines_ > 1 ? QSizePolicy::Preferred : QSizePolicy::Fixed);
    updateGeometry();
    relayout();
}

// The full text on one line in the unshrunk font, whatever `maxLines_` is.
QSize VazeSuiteTextLine::sizeHint() const {
    const QFontMetricsF fm(font_);
    return {static_cast<int>(std::ceil(fm.horizontalAdvance(text_))),
            static_cast<int>(std::ceil(fm.height()))};
}

// Room for just an ellipsis, but never wider than the text itself, so a one-letter text does not
// ask for more.
QSize VazeSuiteTextLine::minimumSizeHint() const {
    const QFontMetricsF fm(font_);
    const int width = static_cast<int>(std::ceil(fm.horizontalAdvance(QStringLiteral("…"))));
    return {std::min(width, sizeHint().width()), static_cast<int>(std::ceil(fm.height()))};
}

// The number of lines `linesFor` yields at this width, times the height of the unshrunk font. The
// single-line path always counts one.
int VazeSuiteTextLine::heightForWidth(int width) const {
    const QFontMetricsF fm(font_);
    const auto lines = static_cast<int>(std::max<qsizetype>(1, linesFor(width, nullptr).size()));
    return static_cast<int>(std::ceil(fm.height() * lines));
}

// With one line, pixel sizes are tried from the full size down; the first size whose advance fits
// is kept. If none fits, the loop ends on the smallest size and the text is elided there. Example:
// 13 px with scale 0.8 gives a floor of ceil(10.4) = 11, so 13, 12 and 11 are tried. A font set in
// points starts at 13 px. A scale above 1 puts the floor above the full size, so the loop never
// runs and the original font stays.
QStringList VazeSuiteTextLine::linesFor(int width, QFont* fitted) const {
    QFont font = font_;
    if (maxLines_ == 1) {
        // Shrink a whole pixel at a time, no further than the minimum scale.
        const int full = font_.pixelSize() > 0 ? font_.pixelSize() : 13;
        const int smallest = static_cast<int>(std::ceil(full * minimumScale_));
        for (int size = full; size >= smallest && size > 0; --size) {
            font.setPixelSize(size);
            if (QFontMetricsF(font).horizontalAdvance(text_) <= width)
                break;
        }
        if (fitted)
            *fitted = font;
        return {QFontMetricsF(font).elidedText(text_, elide_, width)};
    }
    // Several lines never shrink the font; they only wrap and elide.
    if (fitted)
        *fitted = font;
    QTextLayout layout(text_, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    const QFontMetricsF fm(font);
    // Each line is laid out at least 1 px wide. On the last allowed line, all remaining text from
    // that point is collapsed onto it and elided. With `maxLines_` 2, the first line is kept as
    // wrapped and everything after it becomes the elided second line.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1));
        if (lines.size() + 1 == maxLines_) {
            lines.append(fm.elidedText(text_.mid(line.textStart()).simplified(), elide_, width));
            break;
        }
        lines.append(text_.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

void VazeSuiteTextLine::relayout() {
    // The fitted font is kept in `shownFont_`, so painting uses the same shrunk size the lines
    // were measured with.
    shown_ = linesFor(width(), &shownFont_);
    update();
}

void VazeSuiteTextLine::resizeEvent(QResizeEvent*) {
    // Shrinking, wrapping and eliding all depend on the width, so each resize recomputes the
    // lines.
    relayout();
}

void VazeSuiteTextLine::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(shownFont_);
    painter.setPen(color_);
    const QFontMetricsF fm(shownFont_);
    const qreal lineHeight = fm.height();
    // One line sits in the middle of the widget; several start at the top.
    qreal top = shown_.size() == 1 ? (height() - lineHeight) / 2 : 0;
    for (const QString& line : shown_) {
        painter.drawText(QRectF(0, top, width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        top += lineHeight;
    }
}

// ---- VazeSuiteCapsule ----

VazeSuiteCapsule::VazeSuiteCapsule(QWidget* parent) : VazeSuiteCapsule(Style{}, parent) {}

VazeSuiteCapsule::VazeSuiteCapsule(const Style& style, QWidget* parent)
    : QAbstractButton(parent), style_(style) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

// A badge is display only: clicks pass through it, it takes no keyboard focus and shows the plain
// arrow cursor.
void VazeSuiteCapsule::setBadge(bool badge) {
    setAttribute(Qt::WA_TransparentForMouseEvents, badge);
    setFocusPolicy(badge ? Qt::NoFocus : Qt::StrongFocus);
    setCursor(badge ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

void VazeSuiteCapsule::setStyle(const Style& style) {
    style_ = style;
    updateGeometry();
    update();
}

void VazeSuiteCapsule::setColors(const Colors& colors) {
    colors_ = colors;
    update();
}

void VazeSuiteCapsule::setSymbol(const QString& symbol) {
    if (symbol == symbol_)
        return;
    symbol_ = symbol;
    updateGeometry();
    update();
}

void VazeSuiteCapsule::setLabel(const QString& text) {
    if (text == label_)
        return;
    label_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

// The horizontal padding on both sides plus each part that is present, with one spacing between
// neighbouring parts. A symbol counts only with a name and a positive size. Example: padding 10,
// dot 6, label 40 wide, spacing 4 gives 20 + 6 + 40 + 4 = 70. The height is the tallest part plus
// vertical padding.
QSize VazeSuiteCapsule::sizeHint() const {
    const QFontMetricsF fm(style_.font);
    qreal width = 2 * style_.paddingX;
    int parts = 0;
    if (style_.dotSize > 0) {
        width += style_.dotSize;
        ++parts;
    }
    if (!symbol_.isEmpty() && style_.symbolSize > 0) {
        width += style_.symbolSize;
        ++parts;
    }
    if (!label_.isEmpty()) {
        width += fm.horizontalAdvance(label_);
        ++parts;
    }
    width += std::max(0, parts - 1) * style_.spacing;
    const qreal content = std::max({fm.height(), qreal(style_.symbolSize), style_.dotSize});
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(content + 2 * style_.paddingY))};
}

QSize VazeSuiteCapsule::minimumSizeHint() const {
    // The size policy is Fixed, so the capsule is never offered less than its natural size.
    return sizeHint();
}

void VazeSuiteCapsule::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pressed plain button dims.
    if (isDown())
        painter.setOpacity(0.78);
    const QRectF bounds(rect());
    // A negative radius selects the painter's capsule rounding; a border colour that is not valid
    // draws a transparent edge.
    const qreal radius = style_.radius < 0 ? VazeGlassPainter::kCapsule : style_.radius;
    VazeGlassPainter::paintShape(painter, bounds, radius, colors_.fill,
                                 colors_.border.isValid() ? colors_.border : QColor(Qt::transparent));
    const QFontMetricsF fm(style_.font);
    const bool hasSymbol = !symbol_.isEmpty() && style_.symbolSize > 0;
    const qreal available = bounds.width() - 2 * style_.paddingX;
    qreal fixed = 0;
    int parts = 0;
    if (style_.dotSize > 0) {
        fixed += style_.dotSize;
        ++parts;
    }
    if (hasSymbol) {
        fixed += style_.symbolSize;
        ++parts;
    }
    if (!label_.isEmpty())
        ++parts;
    fixed += std::max(0, parts - 1) * style_.spacing;
    // The label gets only the room left after padding, the dot, the symbol and the spacings, and
    // is elided to fit it.
    const QString shown = fm.elidedText(label_, Qt::ElideRight, std::max<qreal>(0, available - fixed));
    const qreal contentWidth = fixed + (shown.isEmpty() ? 0 : fm.horizontalAdvance(shown));
    // The content is centred, but it never starts left of the padding. A 70 px content in a 100 px
    // capsule with padding 10 starts at 15.
    qreal x = bounds.left() + std::max(style_.paddingX, (bounds.width() - contentWidth) / 2);
    const qreal middle = bounds.center().y();
    if (style_.dotSize > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors_.ink);
        painter.drawEllipse(QRectF(x, middle - style_.dotSize / 2, style_.dotSize, style_.dotSize));
        x += style_.dotSize + style_.spacing;
    }
    if (hasSymbol) {
        const qreal size = style_.symbolSize;
        VazeSymbols::paint(painter, symbol_, QRectF(x, middle - size / 2, size, size), colors_.ink);
        x += size + style_.spacing;
    }
    if (!shown.isEmpty()) {
        painter.setFont(style_.font);
        painter.setPen(colors_.ink);
        painter.drawText(QRectF(x, bounds.top(), bounds.right() - x, bounds.height()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
}

// ---- VazeSuiteGaugeBar ----

VazeSuiteGaugeBar::VazeSuiteGaugeBar(Rule rule, qreal height, const QColor& track, QWidget* parent)
    : QWidget(parent), rule_(rule), height_(height), track_(track) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

qreal VazeSuiteGaugeBar::fillWidth(Rule rule, double fraction, qreal width) {
    if (rule == Rule::stub)
        return std::max(4.0, std::clamp(std::isnan(fraction) ? 0.0 : fraction, 0.0, 1.0) * width);
    if (!std::isfinite(fraction) || !(fraction > 0))
        return 0;
    // A huge fraction from a file would otherwise make a path of astronomic width.
    return std::min(width, std::max(6.0, fraction * width));
}

void VazeSuiteGaugeBar::setFraction(double fraction) {
    fraction_ = fraction;
    // The fill width depends on both the fraction and the current width, so it is cached here and
    // again on every resize.
    fill_ = fillWidth(rule_, fraction_, width());
    update();
}

void VazeSuiteGaugeBar::setThickness(qreal height) {
    height_ = height;
    updateGeometry();
    update();
}

void VazeSuiteGaugeBar::setFillColors(const QColor& leading, const QColor& trailing) {
    leading_ = leading;
    trailing_ = trailing;
    update();
}

QSize VazeSuiteGaugeBar::sizeHint() const {
    return {120, static_cast<int>(std::ceil(height_))};
}

QSize VazeSuiteGaugeBar::minimumSizeHint() const {
    return {8, static_cast<int>(std::ceil(height_))};
}

void VazeSuiteGaugeBar::resizeEvent(QResizeEvent*) {
    fill_ = fillWidth(rule_, fraction_, width());
}

void VazeSuiteGaugeBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The track keeps its own thickness, centred vertically in the widget. The fill starts at the
    // track's left edge, and its gradient runs from leading to trailing over the filled length
    // only.
    const QRectF track(0, (height() - height_) / 2, width(), height_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(track_);
    painter.drawPath(VazeGlassPainter::capsule(track));
    if (fill_ <= 0)
        return;
    const QRectF filled(track.left(), track.top(), fill_, height_);
    QLinearGradient gradient(filled.topLeft(), filled.topRight());
    gradient.setColorAt(0, leading_);
    gradient.setColorAt(1, trailing_);
    painter.setBrush(gradient);
    painter.drawPath(VazeGlassPainter::capsule(filled));
}

// ---- VazeSuiteAdaptiveGrid ----

VazeSuiteAdaptiveGrid::VazeSuiteAdaptiveGrid(qreal minimumWidth, qreal spacing, qreal rowSpacing,
                                             QWidget* parent)
    : QLayout(parent), minimumWidth_(minimumWidth), spacing_(spacing), rowSpacing_(rowSpacing) {
    setContentsMargins(0, 0, 0, 0);
}

VazeSuiteAdaptiveGrid::~VazeSuiteAdaptiveGrid() {
    // The layout owns its items and deletes each one that is still held.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

int VazeSuiteAdaptiveGrid::columnsFor(int width) const {
    // A column is never narrower than its widest item asks, so that no text is cut for a second column.
    qreal minimum = minimumWidth_;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty())
            minimum = std::max<qreal>(minimum, item->sizeHint().width());
    // Example: width 500, spacing 10 and widest need 160 give floor(510 / 170) = 3 columns. A
    // narrower width still gets one column.
    return std::max(1, static_cast<int>(std::floor((width + spacing_) / (minimum + spacing_))));
}

void VazeSuiteAdaptiveGrid::addItem(QLayoutItem* item) {
    // Ownership passes to the layout, which deletes the item when the layout is destroyed.
    items_.append(item);
    invalidate();
}

int VazeSuiteAdaptiveGrid::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* VazeSuiteAdaptiveGrid::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* VazeSuiteAdaptiveGrid::takeAt(int index) {
    if (index < 0 || index >= items_.size())
        return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations VazeSuiteAdaptiveGrid::expandingDirections() const {
    return Qt::Horizontal;
}

// Items reporting themselves empty, such as hidden widgets, take no cell, so later items move up
// to fill the gap.
QList<QLayoutItem*> VazeSuiteAdaptiveGrid::visibleItems() const {
    QList<QLayoutItem*> visible;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty())
            visible.append(item);
    return visible;
}

// Fills rows of `columns` visible items, left to right. Each row is as tall as its tallest item at
// the column width. Row spacing is added only between rows, and the total height is returned.
// Example: width 500, 3 columns and spacing 10 give columns of (500 − 20) / 3 = 160 px.
int VazeSuiteAdaptiveGrid::arrange(const QRect& rect, bool apply) const {
    const QList<QLayoutItem*> items = visibleItems();
    if (items.isEmpty())
        return 0;
    const int columns = columnsFor(rect.width());
    const qreal columnWidth = std::max<qreal>(0, (rect.width() - (columns - 1) * spacing_) / columns);
    qreal y = rect.top();
    for (qsizetype first = 0; first < items.size(); first += columns) {
        const qsizetype last = std::min<qsizetype>(first + columns, items.size());
        int rowHeight = 0;
        for (qsizetype i = first; i < last; ++i) {
            QLayoutItem* item = items[i];
            rowHeight = std::max(rowHeight, item->hasHeightForWidth()
                                                ? item->heightForWidth(static_cast<int>(columnWidth))
                                                : item->sizeHint().height());
        }
        if (apply)
            for (qsizetype i = first; i < last; ++i) {
                const qreal x = rect.left() + (i - first) * (columnWidth + spacing_);
                const qreal nextX = rect.left() + (i - first + 1) * (columnWidth + spacing_) - spacing_;
                // Both cell edges are rounded from exact positions, not by adding a rounded width,
                // so the gaps stay even and the last cell ends at the rect's edge.
                items[i]->setGeometry(QRect(qRound(x), qRound(y), qRound(nextX) - qRound(x), rowHeight));
            }
        y += rowHeight + (last < items.size() ? rowSpacing_ : 0);
    }
    return static_cast<int>(std::ceil(y - rect.top()));
}

int VazeSuiteAdaptiveGrid::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize VazeSuiteAdaptiveGrid::sizeHint() const {
    // The preferred width is the minimum column width, with the height one column would need
    // there.
    const int width = static_cast<int>(std::ceil(minimumWidth_));
    return {width, heightForWidth(width)};
}

QSize VazeSuiteAdaptiveGrid::minimumSize() const {
    // The width may fall to zero, leaving one column. The height reported is the one measured at
    // the minimum column width.
    return {0, heightForWidth(static_cast<int>(std::ceil(minimumWidth_)))};
}

void VazeSuiteAdaptiveGrid::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// ---- VazeSuiteActivityIndicator ----

VazeSuiteActivityIndicator::VazeSuiteActivityIndicator(int size, const QColor& color, QWidget* parent)
    : QWidget(parent), size_(size), color_(color) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Twelve ticks advanced every 80 ms make one full turn in 960 ms.
    timer_.setInterval(80);
    connect(&timer_, &QTimer::timeout, this, [this] {
        phase_ = (phase_ + 1) % 12;
        update();
    });
}

void VazeSuiteActivityIndicator::showEvent(QShowEvent*) {
    // The timer runs only while the widget is shown, so a hidden indicator costs no repaints.
    timer_.start();
}

void VazeSuiteActivityIndicator::hideEvent(QHideEvent*) {
    timer_.stop();
}

void VazeSuiteActivityIndicator::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const qreal outer = std::min(width(), height()) / 2.0;
    // The stroke grows with the radius, a quarter of it, but never gets thinner than 1.2 px.
    QPen pen(color_, std::max(1.2, outer / 4), Qt::SolidLine, Qt::RoundCap);
    for (int tick = 0; tick < 12; ++tick) {
        // The newest tick brightest, the others fading behind it.
        const int age = (phase_ - tick + 12) % 12;
        // The newest tick (age 0) is fully opaque; each older step loses 0.07, so the eldest, age
        // 11, keeps 0.23 of the colour's alpha.
        pen.setColor(VazeSuiteColors::faded(color_, 1.0 - age * 0.07));
        painter.setPen(pen);
        const qreal angle = qDegreesToRadians(tick * 30.0);
        // Tick 0 points straight up, and the ticks step clockwise every 30°. Each runs from 45 %
        // of the radius to the edge, less half the pen width, so the round caps stay inside the
        // widget.
        const QPointF direction(std::sin(angle), -std::cos(angle));
        painter.drawLine(centre + direction * outer * 0.45, centre + direction * (outer - pen.widthF() / 2));
    }
}

} // namespace VevoZov
