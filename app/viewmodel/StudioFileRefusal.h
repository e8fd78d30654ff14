#pragma once

#include "localization/VazeLanguage.h"
#include "platform/VazeOwnFile.h"
#include "studio/OwnedPath.h"

#include <QString>

// The choices the studio keeps in files, told when the rule of ownership refuses where it keeps them.
enum class StudioKeptChoice {
    // What is stored, found refused at start.
    settings,
    // A tool pinned or unpinned; the subject is the tool's title.
    pin,
    unpin,
    // The recent swatches a colour joined.
    swatches,
    // A language picked.
    language,
    // The language kept, found refused at start.
    storedLanguage,
    launchAtLogin,
    // The subject is the pack's file name.
    customPack
};

// The engines' refusal, fault and failure in the kit's terms.
VevoZov::VazeFileRefusal studioFileRefusal(const VedeRirurCore::OwnedRefusal& refusal);
VevoZov::VazeFileFault studioFileFault(const VedeRirurCore::OwnedFault& fault);
VevoZov::VazeFileFailure studioFileFailure(const VedeRirurCore::OwnedFailure& failure);

// Why a file layer could not use a path, in the language: "is held by another program", a system error by
// its meaning, or one the studio has no words for by its number and the system's text.
QString studioFaultText(const VevoZov::VazeFileFault& fault, VevoZov::VazeLanguage language);
// "<path>: <why>" in the language, its path isolated; the reason alone where it names no path.
QString studioFailureText(const VevoZov::VazeFileFailure& failure, VevoZov::VazeLanguage language);

// Why, in the language: which folder, who else may change it and what gives the studio its choice back.
QString studioRefusalReason(const VevoZov::VazeFileRefusal& refusal, VevoZov::VazeLanguage language);

// The whole message for a choice that cannot be kept; `subject` names the tool or the pack. Paths and names
// in it are isolated (vazeIsolated): vazeWithoutDirectionMarks gives its text for the log and screen readers.
QString studioRefusalMessage(StudioKeptChoice choice, const VevoZov::VazeFileRefusal& refusal,
                             VevoZov::VazeLanguage language, const QString& subject = {});

// The line that tells it again, once the whole message was told: it names the choice and says it will not be
// kept. Nothing for a choice told only once.
std::optional<QString> studioRefusalReminder(StudioKeptChoice choice, VevoZov::VazeLanguage language,
                                             const QString& subject = {});
