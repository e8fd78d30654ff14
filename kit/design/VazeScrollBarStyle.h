#pragma once

#include <QColor>
#include <QString>

// The thin glass scroll bars, as style sheets to set on a scroll bar or append to a widget's own sheet.
namespace VevoZov::VazeScrollBarStyle {

// Code areas and lists: a 0.22 white handle on either axis, hidden while the bar's "idle" property is true.
QString styleSheet();
// The sheets' vertical bars: the handle in the given colour.
QString styleSheet(const QColor& handle);

} // namespace VevoZov::VazeScrollBarStyle
