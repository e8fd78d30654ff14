/*
 * Turns the POSIX locale variables into an ordered list of locale tags with no repeats. Each
 * LANGUAGE entry is reduced by localeTag and added once, then one more tag comes from the first
 * non-blank of LC_ALL, LC_MESSAGES and LANG. Qt's system UI languages are used only when all of
 * that yields nothing.
 */
#include "platform/VazeSystemLanguages.h"

#include <QLocale>

namespace VevoZov {

namespace {

// "de_DE.UTF-8@euro" → "de_DE"; nothing for the C locale.
QString localeTag(QStringView value) {
    QStringView tag = value.trimmed();
    // The modifier and the codeset are cut off in turn, so "de_DE.UTF-8@euro" becomes
    // "de_DE.UTF-8" and then "de_DE".
    if (const auto at = tag.indexOf(u'@'); at >= 0)
        tag = tag.left(at);
    if (const auto dot = tag.indexOf(u'.'); dot >= 0)
        tag = tag.left(dot);
    if (tag.isEmpty() || tag == u"C" || tag == u"POSIX")
        return {};
    return tag.toString();
}

void appendUnique(QStringList& list, const QString& tag) {
    if (!tag.isEmpty() && !list.contains(tag))
        list.append(tag);
}

} // namespace

VazeLocaleEnvironment VazeLocaleEnvironment::current() {
    return VazeLocaleEnvironment{qEnvironmentVariable("LANGUAGE"), qEnvironmentVariable("LC_ALL"),
                                 qEnvironmentVariable("LC_MESSAGES"), qEnvironmentVariable("LANG")};
}

QStringList vazePreferredLanguages(const VazeLocaleEnvironment& environment) {
    QStringList result;
    for (const QStringView entry : QStringView(environment.language).split(u':'))
        appendUnique(result, localeTag(entry));
    for (const QString* variable : {&environment.lcAll, &environment.lcMessages, &environment.lang}) {
        // Only the first non-blank variable counts, even when it names no language. With LC_ALL=C
        // and LANG=de_DE, nothing is added, because the loop breaks after localeTag returns empty.
        if (!variable->trimmed().isEmpty()) {
            appendUnique(result, localeTag(*variable));
            break;
        }
    }
    return result;
}

QStringList vazeSystemPreferredLanguages() {
    QStringList result = vazePreferredLanguages(VazeLocaleEnvironment::current());
    if (!result.isEmpty())
        return result;
    for (const QString& tag : QLocale::system().uiLanguages())
        appendUnique(result, localeTag(tag));
    return result;
}

} // namespace VevoZov
