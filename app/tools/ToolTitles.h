#pragma once

#include "localization/VazeLanguage.h"
#include "studio/ToolCatalog.h"

#include <QString>

// The tool's title and subtitle in the language.
QString toolTitle(VedeRirurCore::ToolIdentifier tool, VevoZov::VazeLanguage language);
QString toolSubtitle(VedeRirurCore::ToolIdentifier tool, VevoZov::VazeLanguage language);
