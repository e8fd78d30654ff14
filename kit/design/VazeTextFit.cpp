/*
 * Measures, wraps and cuts one-line texts that may not fit their place. vazeShortestTextWidth
 * gives the narrowest layout, its first three graphemes and an ellipsis, and vazeTextGiveWay turns
 * that into whole pixels a control may shrink by. vazeWrappedWithin lays the text out paragraph by
 * paragraph until the line budget is spent. vazeShowWholeTextWhileCut keeps the whole text as the
 * tooltip, recording in a widget property which tooltip it set itself.
 */
#include "design/VazeTextFit.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace VevoZov {

namespace {

// Enough of the text to tell what it starts with.
constexpr int kShortestCharacters = 3;
// Holds the tooltip last set here, so a tooltip set by anyone else can be told apart from it.
constexpr char kCutToolTipProperty[] = "vazeCutToolTip";

} // namespace

qreal vazeShortestTextWidth(const QFontMetricsF& metrics, const QString& text) {
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    // The loop stops early at end -1 (no further boundary) or at the text's end, for texts of
    // three graphemes or fewer.
    for (int count = 0; count < kShortestCharacters && end >= 0 && end < text.size(); ++count)
        end = finder.toNextBoundary();
    if (end < 0 || end >= text.size())
        return metrics.horizontalAdvance(text);
    // For "Hello", end is 3 and the width is the narrower of "Hello" and "Hel…".
    return std::min(metrics.horizontalAdvance(text),
                    metrics.horizontalAdvance(text.first(end) + QChar(0x2026)));
}

int vazeTextGiveWay(const QFontMetricsF& metrics, const QString& text) {
    if (text.isEmpty())
        return 0;
    // Floored so the give-way never exceeds the real gap: 80.6 full and 30.2 shortest give 50.
    return static_cast<int>(
        std::floor(metrics.horizontalAdvance(text) - vazeShortestTextWidth(metrics, text)));
}

QString vazeWrappedWithin(const QString& text, const QFont& font, qreal width, int maxLines) {
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    QStringList lines;
    qsizetype start = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // Fires on the line that would be the last allowed; with maxLines 0 or less it never
            // fires and the text comes back whole.
            if (lines.size() + 1 == maxLines) {
                // The last line shown takes the rest of the text, cut to the width.
                const QString rest = text.sliced(start + line.textStart());
                layout.endLayout();
                if (!rest.contains(QLatin1Char('\n')) && QFontMetricsF(font).horizontalAdvance(rest) <= width)
                    return text;
                // Later paragraphs are dropped, and the ellipsis marks that even when the first
                // one fits.
                lines << QFontMetricsF(font).elidedText(
                    rest.section(QLatin1Char('\n'), 0, 0).trimmed() + QChar(0x2026), Qt::ElideRight, width);
                return lines.join(QLatin1Char('\n'));
            }
            lines << paragraph.sliced(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        // The +1 steps over the newline that split removed.
        start += paragraph.size() + 1;
    }
    return text;
}

void vazeShowWholeTextWhileCut(QWidget* widget, const QString& text, bool cut) {
    const QString shown = widget->property(kCutToolTipProperty).toString();
    // A non-empty tooltip that differs from the recorded one was set elsewhere and is left alone.
    const bool ownToolTip = !widget->toolTip().isEmpty() && widget->toolTip() != shown;
    if (ownToolTip)
        return;
    // Cleared when the text is no longer cut, but only because the tooltip is still the one set
    // here.
    const QString wanted = cut ? text : QString();
    if (widget->toolTip() != wanted)
        widget->setToolTip(wanted);
    widget->setProperty(kCutToolTipProperty, wanted);
}

} // namespace VevoZov
