/*
 * Returns a tool's catalogue title or subtitle in a language: both UTF-8 strings are converted to
 * QString and handed to vazeText, with std::nullopt as its third argument.
 */
#include "tools/ToolTitles.h"

#include "foundation/VazeUtf8.h"
#include "localization/VazeLocalizationStore.h"

using namespace VevoZov;

QString toolTitle(VedeRirurCore::ToolIdentifier tool, VazeLanguage language) {
    return vazeText(fromUtf8(VedeRirurCore::titleEN(tool)), fromUtf8(VedeRirurCore::titleTR(tool)),
                    std::nullopt, language);
}

QString toolSubtitle(VedeRirurCore::ToolIdentifier tool, VazeLanguage language) {
    return vazeText(fromUtf8(VedeRirurCore::subtitleEN(tool)), fromUtf8(VedeRirurCore::subtitleTR(tool)),
                    std::nullopt, language);
}
