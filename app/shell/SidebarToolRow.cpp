/*
 * Implements a sidebar button row that paints its own rounded fill, outline, tool symbol and
 * elided title, and sizes itself from its font and fixed metrics. Its colours depend on two
 * inputs. The selected flag wins outright; otherwise the eased hover progress from the
 * ToolHoverEasing object sets them, and that object's progressChanged signal triggers each
 * repaint. setTitle and setSelected both invalidate geometry, because the title and the selected
 * font feed sizeHint. A click, whether by mouse or by keyboard, runs the action passed to the
 * constructor.
 */
#include "shell/SidebarToolRow.h"

#include "tools/ToolTitles.h"
#include "widgets/ToolHoverEasing.h"
#include "widgets/ToolHoverState.h"

#include "design/VazeColors.h"
#include "design/VazeFocusRing.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSymbols.h"
#include "foundation/VazeUtf8.h"
#include "localization/VazeLanguageEnvironment.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

using namespace VevoZov;

namespace {

// Interpolates every channel linearly in floating point, alpha included: progress 0 gives from, 1
// gives to, and 0.5 between alphas 0.4 and 1.0 gives 0.7.
QColor mix(const QColor& from, const QColor& to, qreal progress) {
    auto lerp = [progress](float a, float b) { return a + (b - a) * static_cast<float>(progress); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

} // namespace

SidebarToolRow::SidebarToolRow(VedeRirurCore::ToolIdentifier tool, const QString& title, bool isSelected,
                               const QColor& accent, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), tool_(tool), isSelected_(isSelected), accent_(accent),
      action_(std::move(action)), easing_(new ToolHoverEasing(this, hoverMilliseconds)) {
    setText(title);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it and Space or Return opens its tool; a click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
    VazeFocusRing::setShape(this, cornerRadius);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Each eased step repaints the row; qOverload picks the argument-less update slot, since
    // QWidget::update is overloaded.
    connect(easing_, &ToolHoverEasing::progressChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a row built without an action only emits
        // clicked.
        if (action_)
            action_();
    });
}

void SidebarToolRow::setTitle(const QString& title) {
    if (title == text())
        return;
    setText(title);
    // The title's advance feeds sizeHint's width, so the layout must ask again.
    updateGeometry();
    update();
}

void SidebarToolRow::setSelected(bool selected) {
    if (isSelected_ == selected)
        return;
    isSelected_ = selected;
    // Selecting switches the title to the controlSelected font, which can change sizeHint.
    updateGeometry();
    update();
}

ToolHoverState* SidebarToolRow::hover() const {
    return easing_->state();
}

qreal SidebarToolRow::hoverProgress() const {
    return easing_->progress();
}

QColor SidebarToolRow::symbolColor() const {
    if (isSelected_)
        return accent_;
    return mix(VazeGlassTokens::textSecondary(), VazeGlassTokens::textPrimary(), hoverProgress());
}

QColor SidebarToolRow::titleColor() const {
    if (isSelected_)
        return Qt::white;
    return mix(VazeGlassTokens::textSecondary(), VazeGlassTokens::textPrimary(), hoverProgress());
}

QColor SidebarToolRow::fillColor() const {
    if (isSelected_)
        return withAlpha(accent_, 0.2);
    // Unhovered, the requested alpha is 0 and paintEvent skips the fill; fully hovered it is 0.06.
    return withAlpha(Qt::white, 0.06 * hoverProgress());
}

QColor SidebarToolRow::borderColor() const {
    return isSelected_ ? withAlpha(accent_, 0.45) : QColor(Qt::transparent);
}

QFont SidebarToolRow::titleFont() const {
    return VazeFonts::font(isSelected_ ? VazeTextStyle::controlSelected : VazeTextStyle::control);
}

QSize SidebarToolRow::sizeHint() const {
    const QFontMetricsF metrics(titleFont());
    // Example: a 15-pixel font height beats the 12-pixel symbol, giving a height of ceil(13 + 15)
    // = 28 and a width of ceil(18 + 18 + 8 + advance) = ceil(44 + advance).
    const qreal content = std::max<qreal>(metrics.height(), symbolSize);
    return {static_cast<int>(std::ceil(2 * horizontalPadding + symbolColumn + spacing +
                                       metrics.horizontalAdvance(text()))),
            static_cast<int>(std::ceil(2 * verticalPadding + content))};
}

QSize SidebarToolRow::minimumSizeHint() const {
    // A narrow sidebar elides the title; the symbol column always fits.
    return {static_cast<int>(std::ceil(2 * horizontalPadding + symbolColumn)), sizeHint().height()};
}

void SidebarToolRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    const QPainterPath shape = VazeGlassPainter::continuousRect(frame, cornerRadius);
    const QColor fill = fillColor();
    if (fill.alpha() > 0)
        painter.fillPath(shape, fill);
    const QColor border = borderColor();
    if (border.alpha() > 0) {
        // A 0.5-pixel stroke inside the edge.
        painter.setPen(QPen(border, 0.5));
        painter.setBrush(Qt::NoBrush);
        // The pen straddles its path, so insetting by half the pen width and shrinking the radius
        // by the same 0.25 keeps the whole stroke inside the frame and concentric with the fill.
        painter.drawPath(
            VazeGlassPainter::continuousRect(frame.adjusted(0.25, 0.25, -0.25, -0.25), cornerRadius - 0.25));
    }

    // Laid out from the leading edge; right to left, each part mirrors within the row.
    const auto place = [this, &frame](const QRectF& leading) {
        return vazeLeadingRect(this, frame, leading);
    };
    const QRectF column(horizontalPadding, 0, symbolColumn, frame.height());
    // The 18-pixel column spans 9 to 27, so the 12-pixel symbol sits from 12 to 24 across, centred
    // in the row's height.
    const QRectF symbolRect(column.center().x() - symbolSize / 2.0, column.center().y() - symbolSize / 2.0,
                            symbolSize, symbolSize);
    VazeSymbols::paint(painter, fromUtf8(VedeRirurCore::icon(tool_)), place(symbolRect), symbolColor());

    const QFont font = titleFont();
    // Example: the title starts at 27 + 8 = 35 and stops 9 short of the far edge; the clamp gives
    // a zero-width rect to a row narrower than 44 instead of a negative one.
    const qreal titleLeft = column.right() + spacing;
    // AlignLeft below is the leading edge in the painter's (the row's) direction.
    const QRectF titleRect = place(QRectF(
        titleLeft, 0, std::max<qreal>(0, frame.width() - titleLeft - horizontalPadding), frame.height()));
    painter.setFont(font);
    painter.setPen(titleColor());
    // Eliding to the rect's width keeps a long title on one line, ending in an ellipsis, instead
    // of running into the padding.
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetricsF(font).elidedText(text(), Qt::ElideRight, titleRect.width()));
}
