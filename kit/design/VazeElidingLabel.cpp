/*
 * A QLabel that lets its layout squeeze it below its text's width. Its minimum size hint shrinks
 * to the text-fit helper's shortest width for the widest line. Whenever the label is narrower than
 * QLabel's own minimum, painting elides each line at the right and the helper is told that the
 * text is cut.
 */
#include "design/VazeElidingLabel.h"

#include "design/VazeTextFit.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace VevoZov {

VazeElidingLabel::VazeElidingLabel(QWidget* parent) : VazeElidingLabel(QString(), parent) {}

VazeElidingLabel::VazeElidingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
}

QSize VazeElidingLabel::minimumSizeHint() const {
    const QSize whole = QLabel::minimumSizeHint();
    if (wordWrap() || text().isEmpty())
        return whole;
    const QFontMetricsF metrics(font());
    qreal widest = 0;
    qreal shortest = 0;
    for (const QString& line : text().split(QLatin1Char('\n'))) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
        shortest = std::max(shortest, vazeShortestTextWidth(metrics, line));
    }
    // Frame, margins and indent stay; only the text's own width gives way.
    const int around = std::max(0, whole.width() - static_cast<int>(std::ceil(widest)));
    return {std::min(whole.width(), around + static_cast<int>(std::ceil(shortest))), whole.height()};
}

void VazeElidingLabel::paintEvent(QPaintEvent* event) {
    // Cut is judged against QLabel's full hint, not this class's smaller one, so any squeeze at
    // all switches to eliding.
    const bool cut = !wordWrap() && width() < QLabel::minimumSizeHint().width();
    vazeShowWholeTextWhileCut(this, text(), cut);
    if (!cut) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    const QRect place = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QFontMetricsF metrics(font());
    QStringList lines = text().split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = metrics.elidedText(line, Qt::ElideRight, place.width());
    style()->drawItemText(&painter, place, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), lines.join(QLatin1Char('\n')), foregroundRole());
}

} // namespace VevoZov
