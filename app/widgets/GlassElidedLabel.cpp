#include "widgets/GlassElidedLabel.h"

#include <QFontMetrics>

#include <algorithm>

GlassElidedLabel::GlassElidedLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setFullText(text);
}

void GlassElidedLabel::setFullText(const QString& text) {
    fullText_ = text;
    reElide();
    updateGeometry();
}

QString GlassElidedLabel::elideMiddle(const QString& text, const QFontMetrics& metrics, int width) {
    // No glyph is narrower than about two pixels, so a head and a tail of width / 2 characters each cover
    // any width; the rest of a long text is never measured.
    const qsizetype side = std::max<qsizetype>(16, width / 2);
    if (text.size() <= 2 * side + 1)
        return metrics.elidedText(text, Qt::ElideMiddle, width);
    qsizetype headEnd = side;
    if (text[headEnd - 1].isHighSurrogate())
        --headEnd;
    qsizetype tailStart = text.size() - side;
    if (text[tailStart].isLowSurrogate())
        ++tailStart;
    const QString bounded = text.first(headEnd) + QChar(0x2026) + text.sliced(tailStart);
    const QString elided = metrics.elidedText(bounded, Qt::ElideMiddle, width);
    return elided == bounded ? text.first(headEnd) + QChar(0x2026) + text.sliced(tailStart) : elided;
}

void GlassElidedLabel::setWrapsWhole(bool wraps) {
    if (wraps_ == wraps)
        return;
    wraps_ = wraps;
    setWordWrap(wraps);
    reElide();
    updateGeometry();
}

void GlassElidedLabel::reElide() {
    const QString shown =
        wraps_ ? fullText_ : elideMiddle(fullText_, fontMetrics(), std::max(0, contentsRect().width()));
    if (shown != text())
        setText(shown);
    // The head before the "…" is the start of the text, so the "…" is the last one within their common start.
    if (shown == fullText_)
        cutAt_ = -1;
    else {
        qsizetype common = 0;
        while (common < shown.size() && common < fullText_.size() && shown[common] == fullText_[common])
            ++common;
        cutAt_ = shown.lastIndexOf(QChar(0x2026), std::min(common, shown.size() - 1));
    }
    if (wraps_) {
        // Not every layout between here and the page asks for the height at a width: the wrapped lines'
        // height becomes the label's minimum.
        const int needed = heightForWidth(std::max(1, width()));
        if (needed > 0 && needed != minimumHeight())
            setMinimumHeight(needed);
    }
}

void GlassElidedLabel::valueOf(qsizetype start, qsizetype length,
                               const std::function<void(const QString&)>& copied) const {
    if (cutAt_ >= 0 && start <= cutAt_ && cutAt_ < start + length)
        copied(fullText_);
    else
        copied(text().mid(start, length));
}

QSize GlassElidedLabel::minimumSizeHint() const {
    return {0, QLabel::minimumSizeHint().height()};
}

QSize GlassElidedLabel::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    const int width = metrics.horizontalAdvance(fullText_.first(std::min<qsizetype>(fullText_.size(), 200)));
    return {width, QLabel::sizeHint().height()};
}

void GlassElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    reElide();
}
