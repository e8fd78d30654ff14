#pragma once

#include "inspect/InspectAndTestRecords.h"
#include "localization/VazeLanguage.h"

#include <QString>

// A cron schedule's description in the language, translated phrase by phrase (a pack holds each phrase, not
// every combination of them).
QString studioCronDescription(const VedeRirurCore::CronSummary& summary, VevoZov::VazeLanguage language);
