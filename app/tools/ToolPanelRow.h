#pragma once

#include <QString>

class QWidget;

namespace VevoZov {
class VazeGlassCard;
}

// Two code cards (GlassCodeEditor or GlassCodeOutput) side by side, 12 px apart, sharing the width equally.
// A caption row without a control is made as tall as its neighbour's, so both text areas start on one line.
QWidget* makeToolPanelRow(const QString& objectName, VevoZov::VazeGlassCard* leading,
                          VevoZov::VazeGlassCard* trailing, QWidget* parent);
