/*
 * Shows a bounded head of a text in at most maxLines wrapped lines, and copies selections back as
 * the text's own characters. headOf cuts raw UTF-8 at a line or byte limit, and setHead stores the
 * result. relayout wraps it to the current width, ends the last line with an ellipsis when more
 * remains, and records which shown line breaks come only from wrapping. valueOf removes those wrap
 * breaks from a copied range, or, when the range reaches the ellipsis, hands over the whole text.
 */
#include "widgets/GlassLineLimitedLabel.h"

#include "design/VazeGlassTextMenu.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

// The cut is the smaller of headBytes and the end of line maxLines. With maxLines 2 and "a\nb\nc",
// the second '\n' is at byte 3, so the head is "a\nb" and more is true.
GlassLineLimitedLabel::Head GlassLineLimitedLabel::headOf(std::string_view utf8, int maxLines) {
    std::size_t end = std::min(utf8.size(), headBytes);
    std::size_t lineEnd = 0;
    for (int line = 0; line < maxLines; ++line) {
        lineEnd = utf8.find('\n', lineEnd);
        if (lineEnd == std::string_view::npos)
            break;
        if (line + 1 == maxLines)
            end = std::min(end, lineEnd);
        ++lineEnd;
    }
    // Never cut inside a character.
    while (end < utf8.size() && end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    // `more` is true whenever any bytes were left off, even when the only thing left off is text
    // after a final newline.
    return {QString::fromUtf8(utf8.data(), static_cast<qsizetype>(end)), end < utf8.size()};
}

// A maxLines below 1 is raised to 1, so relayout always has room for at least one line.
GlassLineLimitedLabel::GlassLineLimitedLabel(int maxLines, QWidget* parent)
    : QLabel(parent), maxLines_(std::max(1, maxLines)) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    VevoZov::vazeSelectableText(this);
    // The Ignored width lets the layout give the label any width, and the text wraps to it. The
    // height stays fixed at maxLines lines.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void GlassLineLimitedLabel::setHead(const Head& head) {
    head_ = head;
    relayout();
}

QSize GlassLineLimitedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    // A zero width leaves the width to the layout. The height holds maxLines line spacings whether
    // or not the text fills them.
    return {0, maxLines_ * fontMetrics().lineSpacing() + margins.top() + margins.bottom()};
}

QSize GlassLineLimitedLabel::minimumSizeHint() const {
    return sizeHint();
}

void GlassLineLimitedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    relayout();
}

void GlassLineLimitedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        relayout();
    }
}

// Each text line is wrapped at the contents width, stopping as soon as maxLines lines are shown.
// Reaching that limit with text left over, or a head marked more, counts as overflow.
void GlassLineLimitedLabel::relayout() {
    // The width is at least 1, so a label with no width still lays out.
    const qreal width = std::max(1, contentsRect().width());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList shown;
    // Whether each shown line after the first goes on the text's line before it.
    QList<bool> continues;
    bool overflow = head_.more;
    const QStringList lines = head_.text.split(u'\n');
    for (QString line : lines) {
        if (shown.size() == maxLines_) {
            overflow = true;
            break;
        }
        if (line.endsWith(u'\r'))
            line.chop(1);
        QTextLayout layout(line, font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine wrapped = layout.createLine(); wrapped.isValid(); wrapped = layout.createLine()) {
            if (shown.size() == maxLines_) {
                overflow = true;
                break;
            }
            wrapped.setLineWidth(width);
            // A wrapped line that starts past its text line's start continues that line instead of
            // beginning a new one.
            continues.append(wrapped.textStart() > 0);
            shown.append(line.mid(wrapped.textStart(), wrapped.textLength()));
        }
        layout.endLayout();
    }
    cut_ = overflow && !shown.isEmpty();
    if (cut_) {
        const QFontMetricsF metrics(font());
        const QString ellipsis(QChar(0x2026));
        QString last = shown.last();
        while (!last.isEmpty() && last.back().isSpace())
            last.chop(1);
        // Characters come off the end until the line plus the ellipsis fits. A trailing low
        // surrogate takes its high surrogate with it, so no half character is left.
        while (!last.isEmpty() && metrics.horizontalAdvance(last + ellipsis) > width) {
            last.chop(last.size() > 1 && last.back().isLowSurrogate() ? 2 : 1);
        }
        shown.last() = last + ellipsis;
    }
    wrapBreaks_.clear();
    qsizetype at = 0;
    // Each shown line adds its length plus one for the joining '\n', and a continuing line's break
    // is the '\n' at at - 1. For shown lines "ab" and "cd", with the second continuing, the break
    // is at 2.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (i > 0 && continues[i])
            wrapBreaks_.append(at - 1);
        at += shown[i].size() + 1;
    }
    setText(shown.join(u'\n'));
}

void GlassLineLimitedLabel::valueOf(qsizetype start, qsizetype length,
                                    const std::function<void(const QString&)>& copied) const {
    const QString shown = text();
    // A selection that reaches the end of a cut text copies the whole text: from the value source
    // if one is set, or else the stored head.
    if (cut_ && start + length >= shown.size()) {
        if (source_)
            source_(copied);
        else
            copied(head_.text);
        return;
    }
    // The shown characters, without the breaks that only wrap a line.
    QString value;
    value.reserve(length);
    qsizetype from = start;
    const qsizetype end = std::min(start + length, shown.size());
    // wrapBreaks_ is in ascending order, so each break inside the range closes the piece before it
    // and is itself left out.
    for (const qsizetype wrap : wrapBreaks_) {
        if (wrap < from || wrap >= end)
            continue;
        value += QStringView(shown).sliced(from, wrap - from);
        from = wrap + 1;
    }
    value += QStringView(shown).sliced(from, end - from);
    copied(value);
}
