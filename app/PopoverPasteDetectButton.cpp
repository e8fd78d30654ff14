/*
 * Paints a primary pill button whose content it draws itself over the base button: a symbol at the
 * left, a title, and a dimmed shortcut hint at the right. The base button's own label stays empty.
 * The title either elides to one line or wraps. setTitle turns height-for-width on only in the
 * wrapping mode, so layouts ask heightForWidth for a height that fits the wrapped title.
 * titleWidth is the one rule for the title's share of the width, and sizing, eliding and painting
 * all use it.
 */
#include "PopoverPasteDetectButton.h"

#include "design/VazeFonts.h"
#include "design/VazeSymbols.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using VevoZov::VazeButton;

namespace {

QFont hintFont() {
    return VevoZov::VazeFonts::monospaced(10);
}

// Rounds up, but first subtracts a tiny tolerance, so a result a hair above an integer
// (40.0000000001) stays 40 instead of becoming 41.
int ceilToInt(qreal value) {
    return static_cast<int>(std::ceil(value - 1e-9));
}

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

} // namespace

PopoverPasteDetectButton::PopoverPasteDetectButton(const QString& shortcut, QWidget* parent)
    : VazeButton(QString(), VevoZov::VazePrimaryButtonStyle{}, parent), shortcut_(shortcut) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PopoverPasteDetectButton::setTitle(const QString& title, bool singleLine) {
    if (title == title_ && singleLine == singleLine_)
        return;
    title_ = title;
    singleLine_ = singleLine;
    setAccessibleName(title);
    QSizePolicy policy = sizePolicy();
    // Only a wrapping title's height depends on the width; a single-line title keeps one line's
    // height.
    policy.setHeightForWidth(!singleLine);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

qreal PopoverPasteDetectButton::titleWidth(int buttonWidth) const {
    const qreal hint = QFontMetricsF(hintFont()).horizontalAdvance(shortcut_);
    // The width left after both paddings, the symbol, two gaps and the hint. With a 300 px button,
    // padding 12, symbol 16, spacing 8 and a 40 px hint, that is 300-24-16-16-40 = 204. It never
    // goes below 0 for a narrow button.
    return std::max<qreal>(0, buttonWidth - 2 * primaryPaddingX - symbolSize - 2 * spacing - hint);
}

QString PopoverPasteDetectButton::shownTitle() const {
    if (!singleLine_)
        return title_;
    return QFontMetricsF(primaryLabelFont()).elidedText(title_, Qt::ElideRight, titleWidth(width()));
}

qreal PopoverPasteDetectButton::titleHeight(qreal width) const {
    const QFontMetricsF metrics(primaryLabelFont());
    if (singleLine_ || title_.isEmpty())
        return metrics.height();
    // Lays the title out in the given width with a practically unbounded height. The width is at
    // least 1, so a zero width still lays out.
    return metrics.boundingRect(QRectF(0, 0, std::max<qreal>(1, width), 1e6), kTextFlags, title_).height();
}

QSize PopoverPasteDetectButton::sizeHint() const {
    const qreal title = QFontMetricsF(primaryLabelFont()).horizontalAdvance(title_);
    const int width = ceilToInt(2 * primaryPaddingX + symbolSize + 2 * spacing + title +
                                QFontMetricsF(hintFont()).horizontalAdvance(shortcut_));
    // Measures the title at its own single-line advance plus 1, so it does not wrap and the
    // preferred height is one line's.
    return {width, ceilToInt(2 * primaryPaddingY + titleHeight(title + 1))};
}

QSize PopoverPasteDetectButton::minimumSizeHint() const {
    const int width = ceilToInt(2 * primaryPaddingX + symbolSize + 2 * spacing +
                                QFontMetricsF(hintFont()).horizontalAdvance(shortcut_));
    // Gives the title no width and one line of height, so the button can shrink to its symbol and
    // hint.
    return {width, ceilToInt(2 * primaryPaddingY + QFontMetricsF(primaryLabelFont()).height())};
}

int PopoverPasteDetectButton::heightForWidth(int width) const {
    return ceilToInt(2 * primaryPaddingY + titleHeight(titleWidth(width)));
}

void PopoverPasteDetectButton::paintEvent(QPaintEvent* event) {
    // The pill itself, pressed look included; its own label is empty.
    VazeButton::paintEvent(event);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds(rect());
    // Applies the base button's current scale around the centre, so the symbol and texts shrink
    // along with the pill.
    if (const qreal scale = currentScale(); scale != 1) {
        painter.translate(bounds.center());
        painter.scale(scale, scale);
        painter.translate(-bounds.center());
    }
    const QColor& ink = primaryInk();
    const qreal left = primaryPaddingX;
    VevoZov::VazeSymbols::paint(painter, u"wand.and.stars",
                                QRectF(left, bounds.center().y() - symbolSize / 2, symbolSize, symbolSize),
                                ink);

    const QFont hint = hintFont();
    const qreal hintWidth = QFontMetricsF(hint).horizontalAdvance(shortcut_);
    QColor hintInk = ink;
    hintInk.setAlphaF(ink.alphaF() * static_cast<float>(hintOpacity));
    painter.setFont(hint);
    painter.setPen(hintInk);
    // Right-aligns the hint inside the right padding. rect().right() is the width minus 1, hence
    // the +1.
    painter.drawText(QRectF(bounds.right() + 1 - primaryPaddingX - hintWidth, 0, hintWidth, bounds.height()),
                     Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, shortcut_);

    // Starts the title after the symbol and one gap; its width is the same titleWidth that sizing
    // and eliding use.
    const QRectF titleRect(left + symbolSize + spacing, primaryPaddingY, titleWidth(width()),
                           bounds.height() - 2 * primaryPaddingY);
    painter.setFont(primaryLabelFont());
    painter.setPen(ink);
    painter.drawText(titleRect,
                     singleLine_ ? (Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine) : kTextFlags,
                     shownTitle());
}
