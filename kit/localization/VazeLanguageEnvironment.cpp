/*
 * Provides helpers that fit Qt widgets and strings to a language's direction and locale. They give
 * a widget tree the language's locale and layout direction, or keep a pane left to right. They
 * wrap text in Unicode directional isolates or strip them again, and mirror a painted rectangle
 * for right-to-left widgets. vazeUppercased splits a title into whitespace-separated words and
 * upper-cases everything except code words, using the language's locale.
 */
#include "localization/VazeLanguageEnvironment.h"

#include <QWidget>

#include <vector>

namespace VevoZov {

void vazeLocaleEnvironment(QWidget* widget, VazeLanguage language) {
    widget->setLocale(language.locale());
}

void vazeContentLayoutDirection(QWidget* widget, VazeLanguage language) {
    widget->setLayoutDirection(language.layoutDirection());
}

void vazeLeftToRightContent(QWidget* widget) {
    widget->setLayoutDirection(Qt::LeftToRight);
}

QString vazeIsolated(QStringView text) {
    // U+2068 opens a first-strong isolate, and U+2069 closes it.
    return QChar(0x2068) + text.toString() + QChar(0x2069);
}

QString vazeWithoutIsolates(QString text) {
    // U+2066 to U+2069: the left-to-right, right-to-left and first-strong isolates and their end.
    text.removeIf([](QChar c) { return c.unicode() >= 0x2066 && c.unicode() <= 0x2069; });
    return text;
}

QRectF vazeLeadingRect(const QWidget* widget, const QRectF& bounds, const QRectF& leading) {
    if (!widget->isRightToLeft())
        return leading;
    // Mirrors about the centre of bounds: with bounds 0–100 and leading 10–30, the result spans
    // 70–90, with top and size unchanged.
    return {bounds.left() + bounds.right() - leading.right(), leading.top(), leading.width(),
            leading.height()};
}

namespace {

// A whitespace-separated word of the title, as code-unit offsets into it. core is a view into the
// same text.
struct Word {
    qsizetype start;
    qsizetype end;
    // Without the brackets and punctuation around it: "(hexdump" → "hexdump".
    QStringView core;
};

bool isWrapping(QChar c) {
    return c == u'(' || c == u')' || c == u'[' || c == u']' || c == u'{' || c == u'}' || c == u',' ||
           c == u';' || c == u':' || c == u'"' || c == u'\'';
}

QStringView coreOf(QStringView word) {
    while (!word.isEmpty() && isWrapping(word.front()))
        word = word.sliced(1);
    while (!word.isEmpty() && isWrapping(word.back()))
        word.chop(1);
    return word;
}

// "-C", "--pretty": a hyphen, then a letter.
bool isFlag(QStringView core) {
    // "-" or "--" alone is not a flag, nor is "-5".
    const qsizetype hyphens = core.startsWith(u"--") ? 2 : core.startsWith(u'-') ? 1 : 0;
    return hyphens > 0 && core.size() > hyphens && core[hyphens].isLetter();
}

// "v4", "v2.1": one small letter, then digits and dots.
bool isVersion(QStringView core) {
    // "v2.1" is a version; "V4" and "v" are not.
    if (core.size() < 2 || !core[0].isLower() || !core[1].isDigit())
        return false;
    for (QChar c : core.sliced(1))
        if (!c.isDigit() && c != u'.')
            return false;
    return true;
}

} // namespace

QString vazeUppercased(QStringView text, VazeLanguage language) {
    std::vector<Word> words;
    for (qsizetype i = 0; i < text.size();) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < text.size() && !text[i].isSpace())
            ++i;
        words.push_back({start, i, coreOf(text.sliced(start, i - start))});
    }
    const QLocale locale = language.locale();
    QString result;
    result.reserve(text.size());
    qsizetype done = 0;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const Word& word = words[w];
        const bool beforeFlag = w + 1 < words.size() && isFlag(words[w + 1].core);
        // A word keeps its case when it is a flag, a version, or non-empty and directly before a
        // flag. Every other word is upper-cased.
        if (!isFlag(word.core) && !isVersion(word.core) && !(beforeFlag && !word.core.isEmpty()))
            continue;
        // The code word's own characters stay; what surrounds it is a title's text.
        const qsizetype coreStart = word.core.data() - text.data();
        const qsizetype coreEnd = coreStart + word.core.size();
        // The gap since the last kept word is upper-cased through the locale and may change length
        // ("ß" → "SS"). The result is therefore built by appending: "hexdump -C output" gives
        // "hexdump -C OUTPUT".
        result += locale.toUpper(text.sliced(done, coreStart - done).toString());
        result += word.core;
        done = coreEnd;
    }
    result += locale.toUpper(text.sliced(done).toString());
    return result;
}

} // namespace VevoZov
