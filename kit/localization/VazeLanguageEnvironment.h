#pragma once

#include "localization/VazeLanguage.h"

class QWidget;

namespace VevoZov {

// Gives the widget and the children that did not set their own the language's locale (numbers, dates,
// collation in the tree follow it).
void vazeLocaleEnvironment(QWidget* widget, VazeLanguage language);
// Lays the widget tree out in the language's direction: right to left for ar, fa and he.
void vazeContentLayoutDirection(QWidget* widget, VazeLanguage language);

} // namespace VevoZov
