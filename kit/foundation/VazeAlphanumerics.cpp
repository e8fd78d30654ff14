/*
 * Decides which code points count as alphanumeric by their Unicode category, and builds a
 * lower-cased copy of text keeping only those. The filter walks UTF-16 units, testing each
 * surrogate pair as one code point.
 */
#include "foundation/VazeAlphanumerics.h"

namespace VevoZov {

bool vazeIsAlphanumeric(char32_t codePoint) {
    // Letters, marks and numbers pass; punctuation, symbols, separators, controls and unassigned
    // code points fall to default.
    switch (QChar::category(codePoint)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

QString vazeLowercasedAlphanumerics(QStringView text) {
    const QString lower = text.toString().toLower();
    QString kept;
    // The result is never longer than the lowered text, so one reservation suffices.
    kept.reserve(lower.size());
    // Whole code points: a letter outside the basic plane is two UTF-16 units; a lone surrogate is none.
    for (qsizetype i = 0; i < lower.size(); ++i) {
        const QChar unit = lower[i];
        if (unit.isHighSurrogate() && i + 1 < lower.size() && lower[i + 1].isLowSurrogate()) {
            if (vazeIsAlphanumeric(QChar::surrogateToUcs4(unit, lower[i + 1])))
                kept.append(unit).append(lower[i + 1]);
            // Skips the low surrogate just read, whether the pair was kept or not.
            ++i;
        } else if (!unit.isSurrogate() && vazeIsAlphanumeric(unit.unicode())) {
            kept.append(unit);
        }
    }
    return kept;
}

} // namespace VevoZov
