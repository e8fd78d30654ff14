#include "localization/VazeLanguageEnvironment.h"

#include <QWidget>

namespace VevoZov {

void vazeLocaleEnvironment(QWidget* widget, VazeLanguage language) {
    widget->setLocale(language.locale());
}

void vazeContentLayoutDirection(QWidget* widget, VazeLanguage language) {
    widget->setLayoutDirection(language.layoutDirection());
}

} // namespace VevoZov
