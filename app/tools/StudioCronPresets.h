#pragma once

#include <QString>

#include <vector>

// One quick choice of the cron tool: its label in English and Turkish and the expression it sets.
struct CronPreset {
    QString labelEN;
    QString labelTR;
    QString expr;
    bool operator==(const CronPreset&) const = default;
};

// The five presets the workspace hands to the cron tool, in order; built once and shared.
const std::vector<CronPreset>& studioCronPresets();
