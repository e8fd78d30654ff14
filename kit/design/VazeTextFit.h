#pragma once

#include <QString>

class QFont;

class QFontMetricsF;
class QWidget;

namespace VevoZov {

// A one-line text wider than its place is shown cut with an ellipsis at the end, and the whole text in the
// widget's tooltip; these are the shared measures of that rule.

// The narrowest a one-line text may be laid out: its first characters and an ellipsis, or the whole text
// when that is narrower.
qreal vazeShortestTextWidth(const QFontMetricsF& metrics, const QString& text);
// How many whole pixels narrower than its full width a one-line text may be laid out: what a control's
// minimum width leaves out of its ideal one.
int vazeTextGiveWay(const QFontMetricsF& metrics, const QString& text);
// A text that wraps at spaces within `width`, kept to `maxLines` lines: as it is when it fits in them, else
// its first lines as they wrap, joined by line breaks, the last one cut with an ellipsis.
QString vazeWrappedWithin(const QString& text, const QFont& font, qreal width, int maxLines);
// Keeps the whole text as the widget's tooltip while the widget shows it cut; a tooltip the widget was given
// for itself wins and stays.
void vazeShowWholeTextWhileCut(QWidget* widget, const QString& text, bool cut);

} // namespace VevoZov
