#include "tray/PopoverPasteDetectButton.h"

#include "design/VazeFonts.h"
#include "design/VazeSymbols.h"
#include "design/VazeTextFit.h"
#include "localization/VazeLanguageEnvironment.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using VevoZov::VazeButton;

namespace {

QFont hintFont() {
    return VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::hint);
}

int ceilToInt(qreal value) {
    return static_cast<int>(std::ceil(value - 1e-9));
}

constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
// A wrapping title stops here, cut, so no translation makes the popover taller than a screen.
constexpr int kMostTitleLines = 3;

} // namespace

PopoverPasteDetectButton::PopoverPasteDetectButton(const QString& shortcut, QWidget* parent)
    : VazeButton(QString(), VevoZov::VazePrimaryButtonStyle{}, parent), shortcut_(shortcut) {
    // Where the reminder gives way to the title, the pointer still finds the chord.
    setToolTip(shortcut_);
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
    policy.setHeightForWidth(!singleLine);
    // Wrapped, it is as tall as its lines at its width, which may pass the one line its size hint gives.
    policy.setVerticalPolicy(singleLine ? QSizePolicy::Fixed : QSizePolicy::Minimum);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

bool PopoverPasteDetectButton::showsShortcut(int buttonWidth) const {
    // A wrapping title makes room for itself; a single line keeps its whole text and the chord gives way
    // (the tooltip still names it).
    if (!singleLine_)
        return true;
    const qreal hint = QFontMetricsF(hintFont()).horizontalAdvance(shortcut_);
    const qreal title = QFontMetricsF(primaryLabelFont()).horizontalAdvance(title_);
    return 2 * primaryPaddingX + symbolSize + spacing + title + shortcutGap + hint <= buttonWidth;
}

qreal PopoverPasteDetectButton::titleWidth(int buttonWidth) const {
    const qreal hint =
        showsShortcut(buttonWidth) ? QFontMetricsF(hintFont()).horizontalAdvance(shortcut_) + shortcutGap : 0;
    return std::max<qreal>(0, buttonWidth - 2 * primaryPaddingX - symbolSize - spacing - hint);
}

QString PopoverPasteDetectButton::shownTitle() const {
    if (!singleLine_)
        return VevoZov::vazeWrappedWithin(title_, primaryLabelFont(), titleWidth(width()), kMostTitleLines);
    return QFontMetricsF(primaryLabelFont()).elidedText(title_, Qt::ElideRight, titleWidth(width()));
}

QString PopoverPasteDetectButton::shownShortcut() const {
    return showsShortcut(width()) ? shortcut_ : QString();
}

qreal PopoverPasteDetectButton::titleHeight(qreal width) const {
    const QFontMetricsF metrics(primaryLabelFont());
    if (singleLine_ || title_.isEmpty())
        return metrics.height();
    const QString shown = VevoZov::vazeWrappedWithin(title_, primaryLabelFont(), width, kMostTitleLines);
    return metrics.boundingRect(QRectF(0, 0, std::max<qreal>(1, width), 1e6), kTextFlags, shown).height();
}

QSize PopoverPasteDetectButton::sizeHint() const {
    const qreal title = QFontMetricsF(primaryLabelFont()).horizontalAdvance(title_);
    const int width = ceilToInt(2 * primaryPaddingX + symbolSize + spacing + title + shortcutGap +
                                QFontMetricsF(hintFont()).horizontalAdvance(shortcut_));
    return {width, ceilToInt(2 * primaryPaddingY + titleHeight(title + 1))};
}

QSize PopoverPasteDetectButton::minimumSizeHint() const {
    const int width = ceilToInt(2 * primaryPaddingX + symbolSize + spacing);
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
    if (const qreal scale = currentScale(); scale != 1) {
        painter.translate(bounds.center());
        painter.scale(scale, scale);
        painter.translate(-bounds.center());
    }
    const QColor& ink = primaryInk();
    // Laid out from the leading edge; a right-to-left button mirrors each part.
    const auto place = [&](const QRectF& leading) { return VevoZov::vazeLeadingRect(this, bounds, leading); };
    const qreal left = primaryPaddingX;
    VevoZov::VazeSymbols::paint(
        painter, u"wand.and.stars",
        place(QRectF(left, bounds.center().y() - symbolSize / 2, symbolSize, symbolSize)), ink);

    const QString hintText = shownShortcut();
    if (!hintText.isEmpty()) {
        const QFont hint = hintFont();
        const qreal hintWidth = QFontMetricsF(hint).horizontalAdvance(hintText);
        QColor hintInk = ink;
        hintInk.setAlphaF(ink.alphaF() * static_cast<float>(hintOpacity));
        painter.setFont(hint);
        painter.setPen(hintInk);
        painter.drawText(
            place(QRectF(bounds.width() - primaryPaddingX - hintWidth, 0, hintWidth, bounds.height())),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, hintText);
    }

    const QRectF titleRect = place(QRectF(left + symbolSize + spacing, primaryPaddingY, titleWidth(width()),
                                          bounds.height() - 2 * primaryPaddingY));
    painter.setFont(primaryLabelFont());
    painter.setPen(ink);
    // The painter takes the button's direction: AlignLeft is the leading edge.
    painter.drawText(titleRect,
                     singleLine_ ? (Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine) : kTextFlags,
                     shownTitle());
}
