#pragma once

#include "localization/VazeLanguage.h"

#include <QRectF>
#include <QString>
#include <QStringView>

class QWidget;

namespace VevoZov {

// Gives the widget and the children that did not set their own the language's locale (numbers, dates,
// collation in the tree follow it).
void vazeLocaleEnvironment(QWidget* widget, VazeLanguage language);
// Lays the widget tree out in the language's direction: right to left for ar, fa and he.
void vazeContentLayoutDirection(QWidget* widget, VazeLanguage language);
// Keeps a pane of code or values (JSON, hashes, numbers, identifiers) left to right inside a mirrored
// window: its text reads the same in every language.
void vazeLeftToRightContent(QWidget* widget);
// The text as one unit in its own direction (a first-strong isolate): joined with a number or a symbol it
// reads the same in a line of either direction, so "INFO+" never shows as "+INFO" nor "2 Spaces" as
// "Spaces 2" in a right-to-left window.
QString vazeIsolated(QStringView text);
// The text without any isolate marks: what a log line or a screen reader is given of a text drawn with them.
QString vazeWithoutIsolates(QString text);
// A part of a painted widget laid out from the leading edge of `bounds`, put on the widget's side: mirrored
// within the bounds when the widget is right to left.
QRectF vazeLeadingRect(const QWidget* widget, const QRectF& bounds, const QRectF& leading);

// A title in capitals by the language's own rules ("girdi" → "GİRDİ" in Turkish, "ß" → "SS", Greek without
// its accents). Code words keep their case, since a capital names another thing: flags ("-C"), the command
// a flag follows ("hexdump -C") and version letters ("v4").
QString vazeUppercased(QStringView text, VazeLanguage language);

} // namespace VevoZov
