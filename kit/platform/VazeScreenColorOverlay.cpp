/*
 * Shows a still capture of one screen in a frameless, always-on-top window and, while the pointer
 * is over it, paints a magnifying loupe and a hint capsule that follow the pointer. Mouse moves,
 * presses, enter and leave events and arrow keys all pass through track(), which stores the
 * pointer and repaints only the areas the loupe and hint used to cover and now cover. Window
 * positions are logical pixels; multiplying by scale_ turns them into device pixels of the
 * capture, so the loupe and colorAt() read the exact captured pixel. A left-button release or
 * Return emits picked; Escape or a right press emits cancelled.
 */
#include "platform/VazeScreenColorOverlay.h"

#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeProductPalette.h"
#include "localization/VazeLocalizationStore.h"

#include <QCursor>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>
#include <utility>

namespace VevoZov {

namespace {

// Seventeen cells of nine pixels give a 153-pixel grid, so the panel is 153 + 16 = 169 wide and
// 153 + 24 + 24 = 201 tall.
constexpr int kGridSize = VazeScreenColorOverlay::kLoupePixels * VazeScreenColorOverlay::kLoupeCell;
constexpr int kPadding = 8;
constexpr int kLabelHeight = 24;
constexpr int kPanelWidth = kGridSize + 2 * kPadding;
constexpr int kPanelHeight = kGridSize + kLabelHeight + 3 * kPadding;
constexpr int kPointerGap = 24; // between the pointer and the loupe, so the loupe never hides the target
constexpr int kShadow = 24;     // how far the panels' soft shadow reaches
constexpr qreal kPanelRadius = 12;
constexpr qreal kGridRadius = 6;

// Height of the hint capsule, and also the extra width its rounded ends need.
constexpr int kHintHeight = 34;
constexpr int kHintMargin = 24;
constexpr int kHintPixelSize = 13;

const QColor kGridLine(0, 0, 0, 38);
const QColor kOutsideCell(40, 42, 50);

// Over any screen content the glass needs a dark base under it, as the toast has.
const QColor& panelBase() {
    static const QColor color = vazeColorFromHex(0x000000, 0.84);
    return color;
}
const QColor& shadowColor() {
    static const QColor color = vazeColorFromHex(0x000000, 0.35);
    return color;
}
constexpr qreal kShadowBlur = 12;
constexpr QPointF kShadowOffset(0, 4);

QString hexOf(QRgb rgb) {
    return QStringLiteral("#%1%2%3")
        .arg(qRed(rgb), 2, 16, QLatin1Char('0'))
        .arg(qGreen(rgb), 2, 16, QLatin1Char('0'))
        .arg(qBlue(rgb), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QFont hintFont() {
    return VazeFonts::system(kHintPixelSize, QFont::Medium);
}

void paintPanel(QPainter& painter, const QPainterPath& shape) {
    VazeGlassPainter::paintShadow(painter, shape, shadowColor(), kShadowBlur, kShadowOffset);
    painter.fillPath(shape, panelBase());
}

} // namespace

VazeScreenColorOverlay::VazeScreenColorOverlay(QScreen* screen, QImage capture, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), screen_(screen),
      capture_(std::move(capture).convertToFormat(QImage::Format_RGB32)) {
    setObjectName(QStringLiteral("VazeScreenColorOverlay"));
    setAccessibleName(QStringLiteral("Screen color sampler"));
    // Each paint fills its whole target rectangle with the capture, or with black, so Qt need not
    // clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    // With no screen, the window takes the capture's size at the origin.
    const QRect geometry = screen ? screen->geometry() : QRect(QPoint(), capture_.size());
    // The capture is in device pixels; the window in logical ones.
    scale_ = geometry.width() > 0 && !capture_.isNull() ? double(capture_.width()) / geometry.width() : 1.0;
    // Gives the capture the same device pixel ratio as its scale to this window.
    capture_.setDevicePixelRatio(scale_);
    if (screen)
        setScreen(screen);
    setGeometry(geometry);
    hint_ = vazeText(QStringLiteral("Click to pick a color · Esc to cancel"),
                     QString::fromUtf8("Renk seçmek için tıklayın · İptal için Esc"), std::nullopt,
                     VazeLanguage::current());
    // Width is the text advance plus 34 for the capsule ends plus 8 of slack, at a fixed 34
    // height.
    hintSize_ = QSize(QFontMetrics(hintFont()).horizontalAdvance(hint_) + kHintHeight + 8, kHintHeight);
}

// Shows, raises and focuses the window, then places the loupe at the current cursor if it is
// already inside, so the loupe appears without waiting for the first mouse move.
void VazeScreenColorOverlay::present() {
    showFullScreen();
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
    // Uses the stored screen while it still exists, otherwise the screen the window is on.
    const QPoint global = QCursor::pos(screen_ ? screen_.data() : screen());
    if (rect().contains(mapFromGlobal(global)))
        track(QPointF(mapFromGlobal(global)));
}

// floor rather than truncation: 10.7 at scale 2 gives 21.4, so pixel 21, and -0.3 gives -1, which
// valid() rejects instead of folding it into column 0.
std::optional<QPoint> VazeScreenColorOverlay::devicePixelAt(QPointF position) const {
    const QPoint pixel(static_cast<int>(std::floor(position.x() * scale_)),
                       static_cast<int>(std::floor(position.y() * scale_)));
    if (!capture_.valid(pixel))
        return std::nullopt;
    return pixel;
}

std::optional<QRgb> VazeScreenColorOverlay::colorAt(QPointF position) const {
    const auto pixel = devicePixelAt(position);
    if (!pixel)
        return std::nullopt;
    return capture_.pixel(*pixel);
}

QRect VazeScreenColorOverlay::loupeRect() const {
    return pointer_ ? loupeRectFor(*pointer_) : QRect();
}

// Empty both when there is no pointer and when the pointer maps outside the capture.
QString VazeScreenColorOverlay::loupeText() const {
    const auto color = pointer_ ? colorAt(*pointer_) : std::nullopt;
    return color ? hexOf(*color) : QString();
}

QRect VazeScreenColorOverlay::hintRect() const {
    return pointer_ ? hintRectFor(*pointer_) : QRect();
}

// Example: the top capsule sits at y = 24; the bottom one moves by height - 48 - 34, so on a
// 1080-high screen it spans y 1022 to 1056, 24 pixels above the bottom edge.
QRect VazeScreenColorOverlay::hintRectFor(QPointF position) const {
    // At the top, else at the bottom, wherever it covers neither the pixels being looked at nor the
    // loupe; on a screen too small for both, no hint.
    const QRect loupe = loupeRectFor(position).adjusted(-kShadow, -kShadow, kShadow, kShadow);
    const QRect top(QPoint((width() - hintSize_.width()) / 2, kHintMargin), hintSize_);
    const QRect bottom = top.translated(0, height() - 2 * kHintMargin - hintSize_.height());
    for (const QRect& hint : {top, bottom}) {
        // The pointer must stay at least 24 pixels clear of the capsule, so the hint never sits
        // right over the pixels being examined.
        const QRect clear = hint.adjusted(-kHintMargin, -kHintMargin, kHintMargin, kHintMargin);
        if (!clear.contains(position.toPoint()) && !hint.intersects(loupe))
            return hint;
    }
    return {};
}

// Example on a 1920-wide screen with the pointer at x = 1800: 1800 + 24 + 169 = 1993 overflows, so
// x becomes 1800 - 24 - 169 = 1607.
QRect VazeScreenColorOverlay::loupeRectFor(QPointF position) const {
    const QPoint at = position.toPoint();
    // Below and right of the pointer, flipped to the other side near an edge.
    int x = at.x() + kPointerGap;
    int y = at.y() + kPointerGap;
    if (x + kPanelWidth > width())
        x = at.x() - kPointerGap - kPanelWidth;
    if (y + kPanelHeight > height())
        y = at.y() - kPointerGap - kPanelHeight;
    // Clamping to 0 keeps the panel on screen when the window is too small for either side.
    return QRect(std::max(0, x), std::max(0, y), kPanelWidth, kPanelHeight);
}

// Both the old and the new loupe and hint areas are collected, grown by the shadow reach, so the
// previous panels are erased as well as the new ones drawn; the hint can also jump between top and
// bottom.
void VazeScreenColorOverlay::track(std::optional<QPointF> position) {
    const auto margin = [](const QRect& rect) { return rect.adjusted(-kShadow, -kShadow, kShadow, kShadow); };
    QRegion dirty = QRegion(margin(loupeRect())).united(margin(hintRect()));
    pointer_ = position;
    dirty = dirty.united(margin(loupeRect())).united(margin(hintRect()));
    update(dirty);
}

void VazeScreenColorOverlay::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect target = event->rect();
    // The dirty rectangle scaled into capture pixels, so only the exposed part of the capture is
    // redrawn.
    const QRectF source(target.x() * scale_, target.y() * scale_, target.width() * scale_,
                        target.height() * scale_);
    if (capture_.isNull())
        painter.fillRect(target, Qt::black);
    else
        painter.drawImage(QRectF(target), capture_, source);
    if (pointer_) {
        paintHint(painter);
        paintLoupe(painter);
    }
}

void VazeScreenColorOverlay::paintHint(QPainter& painter) const {
    if (hintRect().isEmpty())
        return;
    const QRectF hint(hintRect());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintPanel(painter, VazeGlassPainter::capsule(hint));
    VazeGlassPainter::paintShape(painter, hint, VazeGlassPainter::kCapsule, VazeGlassTokens::surface1(),
                                 VazeGlassTokens::borderSubtle());
    painter.setFont(hintFont());
    painter.setPen(VazeGlassTokens::textPrimary());
    painter.drawText(hint, Qt::AlignCenter, hint_);
    painter.restore();
}

// The panel is drawn only when the pointer maps inside the capture; the grid is centred on that
// device pixel.
void VazeScreenColorOverlay::paintLoupe(QPainter& painter) const {
    const auto centre = devicePixelAt(*pointer_);
    if (!centre)
        return;
    const QRect panel = loupeRect();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    paintPanel(painter, VazeGlassPainter::continuousRect(QRectF(panel), kPanelRadius));
    VazeGlassPainter::paintShape(painter, QRectF(panel), kPanelRadius, VazeGlassTokens::surface1(),
                                 VazeGlassTokens::borderSubtle());

    // The zoomed grid, clipped to rounded corners; cells beyond the capture show as a flat dark cell.
    const QRect grid(panel.x() + kPadding, panel.y() + kPadding, kGridSize, kGridSize);
    painter.save();
    painter.setClipPath(VazeGlassPainter::continuousRect(QRectF(grid), kGridRadius));
    // Aliasing off so the square cells meet on whole pixels without blended seams.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // With 17 cells, half is 8: offsets run from -8 to 8 and cell 8 is the centre.
    constexpr int half = kLoupePixels / 2;
    for (int row = 0; row < kLoupePixels; ++row) {
        for (int column = 0; column < kLoupePixels; ++column) {
            const QPoint pixel = *centre + QPoint(column - half, row - half);
            // Neighbours beyond the capture's edge show as kOutsideCell instead of reading outside
            // the image.
            const QColor color = capture_.valid(pixel) ? QColor(capture_.pixel(pixel)) : kOutsideCell;
            painter.fillRect(grid.x() + column * kLoupeCell, grid.y() + row * kLoupeCell, kLoupeCell,
                             kLoupeCell, color);
        }
    }
    painter.setPen(kGridLine);
    // Sixteen inner lines, at every 9 pixels from 9 to 144 along each axis.
    for (int line = 1; line < kLoupePixels; ++line) {
        const int offset = line * kLoupeCell;
        painter.drawLine(grid.x() + offset, grid.top(), grid.x() + offset, grid.bottom());
        painter.drawLine(grid.left(), grid.y() + offset, grid.right(), grid.y() + offset);
    }
    painter.restore();

    // The centre pixel: a dark ring inside a light one, visible on any colour.
    const QRect cell(grid.x() + half * kLoupeCell, grid.y() + half * kLoupeCell, kLoupeCell, kLoupeCell);
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::white, 2));
    // A 2-pixel white ring just outside the cell, then a 1-pixel black ring inside it.
    painter.drawRect(cell.adjusted(-1, -1, 1, 1));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
    painter.setRenderHint(QPainter::Antialiasing);

    // The centre was checked by devicePixelAt(), so this read is inside the capture.
    const QRgb rgb = capture_.pixel(*centre);
    const QRect label(grid.x(), grid.bottom() + 1 + kPadding, kGridSize, kLabelHeight);
    // An 18-pixel swatch, 3 pixels from the label's top and bottom; the half-pixel offsets align
    // its outline to the pixel grid.
    const QRectF swatch(label.x() + 0.5, label.y() + 3.5, kLabelHeight - 6, kLabelHeight - 6);
    VazeGlassPainter::paintShape(painter, swatch, 4, QColor(rgb), VazeGlassTokens::borderStrong());

    // The value and the coordinates are data: laid out left to right in every language.
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.setFont(VazeFonts::monospaced(13, QFont::DemiBold));
    painter.setPen(VazeGlassTokens::textPrimary());
    // The text starts after the swatch: 24 pixels plus a 2-pixel gap.
    const QRect textRect = label.adjusted(kLabelHeight + 2, 0, 0, 0);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, hexOf(rgb));
    painter.setFont(VazeFonts::monospaced(10));
    painter.setPen(VazeGlassTokens::textSecondary());
    // Coordinates are device pixels of the capture, not window positions.
    painter.drawText(textRect, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("%1, %2").arg(centre->x()).arg(centre->y()));
    painter.restore();
}

void VazeScreenColorOverlay::mouseMoveEvent(QMouseEvent* event) {
    track(event->position());
}

void VazeScreenColorOverlay::mousePressEvent(QMouseEvent* event) {
    // The loupe follows the press even when the press cancels.
    track(event->position());
    if (event->button() == Qt::RightButton) {
        emit cancelled();
        return;
    }
    // Picking waits for the release, so the release never reaches the window under the overlay.
    pressed_ = event->button() == Qt::LeftButton;
}

void VazeScreenColorOverlay::mouseReleaseEvent(QMouseEvent* event) {
    // A release counts only after a left press in this window, and std::exchange clears the flag
    // so one press picks at most once.
    if (event->button() != Qt::LeftButton || !std::exchange(pressed_, false))
        return;
    if (const auto color = colorAt(event->position()))
        emit picked(*color);
}

void VazeScreenColorOverlay::keyPressEvent(QKeyEvent* event) {
    QPoint step;
    switch (event->key()) {
    case Qt::Key_Escape:
        emit cancelled();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Picks the pixel under the stored pointer; nothing happens while the pointer is not over
        // this screen.
        if (const auto color = pointer_ ? colorAt(*pointer_) : std::nullopt)
            emit picked(*color);
        return;
    case Qt::Key_Left:
        step = QPoint(-1, 0);
        break;
    case Qt::Key_Right:
        step = QPoint(1, 0);
        break;
    case Qt::Key_Up:
        step = QPoint(0, -1);
        break;
    case Qt::Key_Down:
        step = QPoint(0, 1);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    if (!pointer_)
        return;
    // One step is one logical pixel: at scale 2, x = 100 maps to device pixel 200 and x = 101 to
    // 202.
    const QPointF moved = *pointer_ + QPointF(step);
    if (!rect().contains(moved.toPoint()))
        return;
    // Moves the real cursor too, so the next mouse event agrees with the moved loupe.
    QCursor::setPos(screen(), mapToGlobal(moved.toPoint()));
    track(moved);
}

void VazeScreenColorOverlay::enterEvent(QEnterEvent* event) {
    track(event->position());
}

void VazeScreenColorOverlay::leaveEvent(QEvent*) {
    // Clearing the pointer hides the loupe and hint on this screen while they show on another.
    track(std::nullopt);
}

} // namespace VevoZov
