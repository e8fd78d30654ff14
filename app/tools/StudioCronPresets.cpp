/*
 * Builds the five cron presets once, on the first call, and returns that same vector by reference
 * ever after; C++ runs the construction only once, even across threads.
 */
#include "tools/StudioCronPresets.h"

const std::vector<CronPreset>& studioCronPresets() {
    static const std::vector<CronPreset> presets{
        {QStringLiteral("Every 5 min"), QStringLiteral("Her 5 dk"), QStringLiteral("*/5 * * * *")},
        {QStringLiteral("Work Hours (15m)"), QStringLiteral("Mesai (15 dk)"),
         QStringLiteral("*/15 9-18 * * MON-FRI")},
        {QStringLiteral("Daily 09:00"), QStringLiteral("Her gün 09:00"), QStringLiteral("0 9 * * *")},
        {QStringLiteral("Midnight"), QStringLiteral("Gece yarısı"), QStringLiteral("0 0 * * *")},
        {QStringLiteral("Monthly 1st"), QStringLiteral("Ayın 1'i"), QStringLiteral("0 8 1 * *")},
    };
    return presets;
}
