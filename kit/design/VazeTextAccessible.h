#pragma once

#include <QAccessible>
#include <QRect>
#include <QString>
#include <QStringView>

#include <memory>

class QWidget;

namespace VevoZov {

// How far from an offset a neighbourhood query looks for the line breaks around it.
inline constexpr qsizetype vazeTextReach = 4096;

// The character, word (or blank between words), sentence or line before, at or after an offset of a text,
// looked for only in the lines within `reach` characters of it; none (empty, offsets -1) past either end.
// A line longer than reach is answered as pieces cut at the multiples of half the reach (counted from the
// text's start) that lie at least half the reach into it, a cut that would part a surrogate pair or a CR LF
// one unit earlier, so every offset of a piece gets the same piece, a reader going from piece to piece passes
// each character once and never hears half of one. Offset -1 is the end of the text.
// Whether a cut of the text before `at` would part a character: a surrogate pair or a CR LF.
bool vazePartsCharacter(QStringView text, qsizetype at);

enum class VazeTextSide {
    before,
    at,
    after
};
QString vazeTextNear(const QString& text, qsizetype offset, QAccessible::TextBoundaryType type,
                     VazeTextSide side, int* start, int* end, qsizetype reach = vazeTextReach);

// The text interface's neighbourhood queries answered by vazeTextNear over a stretch of the shown text
// around the offset, never the whole of it (Qt's own lookup reads it all and can loop forever at its end).
// Offset -2 is the caret.
class VazeTextLookup : public QAccessibleTextInterface {
public:
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const final;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const final;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const final;

protected:
    // The text the offsets count in as the widget shows it (a secret field's masks, never the secret).
    virtual qsizetype shownSize() const = 0;
    virtual QString shownSlice(qsizetype from, qsizetype to) const = 0;

private:
    QString near(int offset, QAccessible::TextBoundaryType type, VazeTextSide side, int* start,
                 int* end) const;
};

// A label that lays its text out itself, and so knows where each of its characters stands: a reader gets its
// text, selectable or not, and those places.
class VazeLaidOutLabel {
public:
    virtual ~VazeLaidOutLabel();
    // The box of the character at offset, in the label's coordinates; empty outside the text.
    virtual QRect characterBox(int offset) const = 0;
};

// Gives Qt's line fields, text and plain-text edits and labels the kit's lookup: their interfaces stay Qt's
// (names, roles, states, editing) but for the neighbourhood queries; a label offers the text interface while
// its text is selectable, or always where it is a VazeLaidOutLabel. Installed once, with the kit's other
// accessibility (vazeInstallAccessibility).
void vazeInstallTextAccessibility();

// The copy of an accessibility event that listeners hear in its place when it comes from a line field whose
// echo mode is not Normal and carries text (inserted, removed or replaced text, a text value): that text as
// masks of the same length, or none in NoEcho. None for any other event, which listeners hear as it is. The
// kit's update handler (installed with its text interfaces) sends every secret field's events this way.
std::unique_ptr<QAccessibleEvent> vazeMaskedSecretEvent(const QAccessibleEvent& event);

// Whether a widget that offers a reader its text answers through the kit's lookup (true for one that offers
// none).
bool vazeTextAnswersNearby(QWidget* widget);

} // namespace VevoZov
