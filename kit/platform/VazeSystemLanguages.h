#pragma once

#include <QString>
#include <QStringList>

namespace VevoZov {

// The locale variables that name the user's languages, as read from the environment.
struct VazeLocaleEnvironment {
    QString language;   // LANGUAGE: a colon-separated list, most preferred first
    QString lcAll;      // LC_ALL
    QString lcMessages; // LC_MESSAGES
    QString lang;       // LANG

    static VazeLocaleEnvironment current();
};

// The user's preferred languages as locale tags, most preferred first and without repeats: the LANGUAGE
// list, then the messages locale in effect (LC_ALL, else LC_MESSAGES, else LANG). Codesets and modifiers
// are stripped ("tr_TR.UTF-8" is "tr_TR", "de_DE@euro" is "de_DE"); "C" and "POSIX" name no language.
QStringList vazePreferredLanguages(const VazeLocaleEnvironment& environment);

// The same for this process; Qt's system UI languages where the variables name none.
QStringList vazeSystemPreferredLanguages();

} // namespace VevoZov
