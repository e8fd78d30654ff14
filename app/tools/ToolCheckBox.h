#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

namespace VevoZov {
class VazeGlassCheckBox;
}

// An option of a tool view: the kit's glass checkbox in the studio's accent, its label in font and textColor.
VevoZov::VazeGlassCheckBox* makeToolCheckBox(const QString& objectName, const QFont& font,
                                             const QColor& textColor, QWidget* parent);
