#include "tools/ToolTitles.h"

#include "localization/VazeLocalizationStore.h"

using namespace VevoZov;

QString catalogText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString toolTitle(VedeRirurCore::ToolIdentifier tool, VazeLanguage language) {
    return vazeText(catalogText(VedeRirurCore::titleEN(tool)), catalogText(VedeRirurCore::titleTR(tool)),
                    std::nullopt, language);
}

QString toolSubtitle(VedeRirurCore::ToolIdentifier tool, VazeLanguage language) {
    return vazeText(catalogText(VedeRirurCore::subtitleEN(tool)),
                    catalogText(VedeRirurCore::subtitleTR(tool)), std::nullopt, language);
}
