#pragma once

#include "localization/VazeLanguage.h"
#include "studio/ToolCatalog.h"

#include <QString>

#include <string_view>

// A text of the tool catalogue (UTF-8) as a QString.
QString catalogText(std::string_view text);
// The tool's title and subtitle in the language.
QString toolTitle(VedeRirurCore::ToolIdentifier tool, VevoZov::VazeLanguage language);
QString toolSubtitle(VedeRirurCore::ToolIdentifier tool, VevoZov::VazeLanguage language);
