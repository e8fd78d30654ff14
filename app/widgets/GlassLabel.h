#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

// A plain-text label in the font and colour, with an object name.
QLabel* makeGlassLabel(const QString& text, const QFont& font, const QColor& color, const QString& objectName,
                       QWidget* parent = nullptr);
