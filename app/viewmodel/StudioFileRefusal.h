#pragma once

#include "localization/VazeLanguage.h"
#include "platform/VazeOwnFile.h"
#include "studio/OwnedPath.h"

#include <QString>

// The choices the studio keeps in files, each told once per run when the rule of ownership refuses where it
// keeps it.
enum class StudioKeptChoice {
    settings,
    language,
    launchAtLogin,
    customPack
};

// The engines' refusal in the kit's terms.
VevoZov::VazeFileRefusal studioFileRefusal(const VedeRirurCore::OwnedRefusal& refusal);

// Why, in the language: which folder, who else may change it and what gives the studio its choice back.
QString studioRefusalReason(const VevoZov::VazeFileRefusal& refusal, VevoZov::VazeLanguage language);

// The whole message for a choice that cannot be kept; `subject` names the pack for customPack.
QString studioRefusalMessage(StudioKeptChoice choice, const VevoZov::VazeFileRefusal& refusal,
                             VevoZov::VazeLanguage language, const QString& subject = {});
