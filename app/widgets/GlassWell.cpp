/*
 * Paints a rounded panel in a given fill with a subtle border, and can wrap one content widget in
 * it. around() builds the well, places the content in a vertical layout inset by the hairline
 * spacing on every side, and sets the minimum height. It then registers the well with
 * VazeFocusRing, so the content's focus ring takes the well's shape. paintEvent draws that shape
 * using the widget rect and the event's rect.
 */
#include "widgets/GlassWell.h"

#include "design/VazeFocusRing.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSpacing.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace VevoZov;

GlassWell::GlassWell(qreal cornerRadius, const QColor& fill, QWidget* parent)
    : QWidget(parent), cornerRadius_(cornerRadius), fill_(fill) {
    setObjectName(QStringLiteral("well"));
}

GlassWell* GlassWell::around(QWidget* content, qreal cornerRadius, const QColor& fill, int minHeight,
                             QWidget* parent) {
    auto* well = new GlassWell(cornerRadius, fill, parent);
    auto* layout = new QVBoxLayout(well);
    layout->setContentsMargins(VazeSpacing::hairline, VazeSpacing::hairline, VazeSpacing::hairline,
                               VazeSpacing::hairline);
    layout->addWidget(content);
    well->setMinimumHeight(minHeight);
    // The focused text shows its ring round the well it sits in.
    VazeFocusRing::setShape(well, cornerRadius);
    VazeFocusRing::setFrame(content, well);
    return well;
}

void GlassWell::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    VazeGlassPainter::paintShape(painter, QRectF(rect()), cornerRadius_, fill_,
                                 VazeGlassTokens::borderSubtle(), event->rect());
}
