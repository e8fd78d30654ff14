#include "widgets/GlassWell.h"

#include "design/VazeColors.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

using namespace VevoZov;

GlassWell::GlassWell(qreal cornerRadius, qreal blackOpacity, QWidget* parent)
    : QWidget(parent), cornerRadius_(cornerRadius), blackOpacity_(blackOpacity) {
    setObjectName(QStringLiteral("well"));
}

GlassWell* GlassWell::around(QWidget* content, qreal cornerRadius, qreal blackOpacity, int minHeight,
                             QWidget* parent) {
    auto* well = new GlassWell(cornerRadius, blackOpacity, parent);
    auto* layout = new QVBoxLayout(well);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(content);
    well->setMinimumHeight(minHeight);
    return well;
}

void GlassWell::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    VazeGlassPainter::paintShape(painter, QRectF(rect()), cornerRadius_, withAlpha(Qt::black, blackOpacity_),
                                 VazeGlassTokens::borderSubtle(), event->rect());
}
