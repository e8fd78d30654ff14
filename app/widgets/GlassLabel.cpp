/*
 * Builds a VazeElidingLabel set to plain text, with the given object name, font and colour. The
 * given parent, if any, owns it.
 */
#include "widgets/GlassLabel.h"

#include "design/VazeColors.h"
#include "design/VazeElidingLabel.h"

using namespace VevoZov;

QLabel* makeGlassLabel(const QString& text, const QFont& font, const QColor& color, const QString& objectName,
                       QWidget* parent) {
    auto* label = new VazeElidingLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    setTextColor(label, color);
    return label;
}
