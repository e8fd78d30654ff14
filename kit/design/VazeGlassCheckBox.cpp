/*
 * Draws a QCheckBox as a small rounded box with its label after it, and adds an unavailable state
 * that blocks toggling without disabling the widget. sizeHint, boxRect and paintEvent all measure
 * from boxSide and labelGap, so the measured layout and the painted one agree. setUnavailable,
 * nextCheckState and paintEvent share unavailable_.
 */
#include "design/VazeGlassCheckBox.h"

#include "design/VazeAccessible.h"
#include "design/VazeFocusRing.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeTextFit.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace VevoZov {

VazeGlassCheckBox::VazeGlassCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(parent), accent_(VazeGlassTokens::textPrimary()), textColor_(VazeGlassTokens::textPrimary()) {
    // Before the label is set: setting it asks for the box's interface, which stays.
    vazeInstallAccessibility();
    setText(text);
    setCursor(Qt::PointingHandCursor);
    // Maximum lets a layout narrow the box below sizeHint, down to minimumSizeHint, where
    // paintEvent elides the label.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // A click gives no focus, so no ring lingers after one; Tab still reaches it.
    setFocusPolicy(Qt::TabFocus);
    VazeFocusRing::setShape(this, 5);
}

void VazeGlassCheckBox::setAccent(const QColor& accent) {
    accent_ = accent;
    update();
}

void VazeGlassCheckBox::setTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

QRectF VazeGlassCheckBox::boxRect() const {
    // Centres the box vertically: in a 20-pixel-high widget it spans y 3 to 17.
    return {0, (height() - boxSide) / 2.0, qreal(boxSide), qreal(boxSide)};
}

QSize VazeGlassCheckBox::sizeHint() const {
    const QFontMetricsF metrics(font());
    // An empty label adds no gap. A label 60 pixels wide gives 14 + 6 + 60 = 80, and the height is
    // the larger of 14 and the font's line height, both rounded up.
    const qreal textWidth = text().isEmpty() ? 0 : labelGap + metrics.horizontalAdvance(text());
    return {static_cast<int>(std::ceil(boxSide + textWidth)),
            static_cast<int>(std::ceil(std::max<qreal>(boxSide, metrics.height())))};
}

QSize VazeGlassCheckBox::minimumSizeHint() const {
    const QSize whole = sizeHint();
    // The height stays the same, while the width may shrink by what vazeTextGiveWay returns for
    // this label.
    return {whole.width() - vazeTextGiveWay(QFontMetricsF(font()), text()), whole.height()};
}

bool VazeGlassCheckBox::hitButton(const QPoint& position) const {
    // The whole widget, label included, takes the click, not only the box.
    return rect().contains(position);
}

void VazeGlassCheckBox::setUnavailable(bool unavailable) {
    if (unavailable_ == unavailable)
        return;
    unavailable_ = unavailable;
    setCursor(unavailable ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
    // The state change event names only the disabled flag, and it is sent after unavailable_ and
    // the cursor are updated.
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void VazeGlassCheckBox::nextCheckState() {
    // While unavailable, the check state stays as it is, but QCheckBox still emits clicked.
    if (!unavailable_)
        QCheckBox::nextCheckState();
}

void VazeGlassCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Being unavailable and being truly disabled both fade everything drawn after this, the box
    // and the label alike.
    if (unavailable_ || !isEnabled())
        painter.setOpacity(VazeGlassTokens::unavailableOpacity);
    const QRectF box = boxRect();
    const bool on = isChecked();
    QColor fill = on ? accent_ : VazeGlassTokens::surface2();
    if (isDown())
        fill = fill.darker(115);
    VazeGlassPainter::paintShape(painter, box, 3.5, fill,
                                 on ? Qt::transparent : VazeGlassTokens::borderStrong());
    if (on) {
        QPainterPath check;
        // The tick's points are fractions of the box side, so the tick scales with boxSide: at 14
        // pixels it starts about 3.6 pixels in from the left.
        check.moveTo(box.left() + box.width() * 0.26, box.top() + box.height() * 0.52);
        check.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.69);
        check.lineTo(box.left() + box.width() * 0.75, box.top() + box.height() * 0.33);
        painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(check);
    }
    if (text().isEmpty())
        return;
    painter.setPen(textColor_);
    painter.setFont(font());
    // The label takes what lies right of the box and the gap: in a widget 100 pixels wide, that is
    // x 20 to 100.
    const QRectF textRect(box.right() + labelGap, 0, width() - box.right() - labelGap, height());
    const QString elided = QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, textRect.width());
    // On each paint, reports to vazeShowWholeTextWhileCut whether eliding shortened the label.
    vazeShowWholeTextWhileCut(this, text(), elided != text());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
}

} // namespace VevoZov
