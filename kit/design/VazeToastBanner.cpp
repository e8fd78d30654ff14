/*
 * A dark capsule toast that shows a success or warning symbol beside a plain-text message, drawn
 * with a drop shadow inside transparent margins around it. fitToLimit measures the message on one
 * line and turns word wrap on when that is wider than the width limit; sizeHint then fixes the
 * width to the limit and asks heightForWidth for the height. setMessage and setWidthLimit both
 * refit, and paintEvent keeps wrapped toasts at the one-line corner radius recorded by the last
 * fit. The accessible name carries the message without direction marks.
 */
#include "design/VazeToastBanner.h"

#include "design/VazeColors.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeProductPalette.h"
#include "design/VazeSymbolLabel.h"
#include "localization/VazeLanguageEnvironment.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace VevoZov {

namespace {

// Room between the capsule's edge and its content, inside the shadow margins.
constexpr int kPaddingX = 16;
constexpr int kPaddingY = 10;
constexpr int kSpacing = 8;
constexpr qreal kShadowRadius = 12;
constexpr QPointF kShadowOffset(0, 4);

const QColor& capsuleFill() {
    static const QColor color = vazeColorFromHex(0x000000, 0.84);
    return color;
}
const QColor& shadowColor() {
    static const QColor color = vazeColorFromHex(0x000000, 0.35);
    return color;
}

} // namespace

VazeToastBanner::VazeToastBanner(const QString& message, bool isError, QWidget* parent)
    : QWidget(parent), isError_(isError) {
    setObjectName(QStringLiteral("toastBanner"));
    // Fixed, so a layout gives the toast exactly its sizeHint.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // The callout text style at medium weight: 12 px.
    const QFont font = VazeFonts::system(12, QFont::Medium);
    symbol_ = new VazeSymbolLabel(symbolFor(isError), 14,
                                  isError ? VazeGlassTokens::warning() : VazeGlassTokens::success(), this);
    symbol_->setObjectName(QStringLiteral("toastSymbol"));
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("toastMessage"));
    // Shown verbatim: never rich text, never looked up as a localization key.
    message_->setTextFormat(Qt::PlainText);
    message_->setText(message);
    message_->setFont(font);
    setTextColor(message_, Qt::white);

    auto* layout = new QHBoxLayout(this);
    const QMargins shadow = shadowMargins();
    // Padding is added to the shadow margins so the content sits inside the capsule: left and
    // right 12 + 16 = 28, top 8 + 10 = 18, bottom 16 + 10 = 26.
    layout->setContentsMargins(shadow.left() + kPaddingX, shadow.top() + kPaddingY,
                               shadow.right() + kPaddingX, shadow.bottom() + kPaddingY);
    layout->setSpacing(kSpacing);
    layout->addWidget(symbol_, 0, Qt::AlignVCenter);
    layout->addWidget(message_, 0, Qt::AlignVCenter);
    setReadMessage(message);
}

// The isolates that keep a path or a name in its own direction are for the eye; a screen reader is given
// the words alone.
void VazeToastBanner::setReadMessage(const QString& message) {
    const QString read = vazeWithoutDirectionMarks(message);
    setAccessibleName(read);
    message_->setAccessibleName(read);
}

QString VazeToastBanner::message() const {
    return message_->text();
}

void VazeToastBanner::setMessage(const QString& message) {
    message_->setText(message);
    setReadMessage(message);
    fitToLimit();
}

void VazeToastBanner::setWidthLimit(int width) {
    // An unchanged limit skips a relayout and repaint.
    if (widthLimit_ == width)
        return;
    widthLimit_ = width;
    fitToLimit();
}

void VazeToastBanner::fitToLimit() {
    // Measured on one line: the label's own hint, not a guess from the font.
    message_->setWordWrap(false);
    // Invalidated so the size hint below is taken with wrapping off rather than from a cached
    // wrapped layout.
    layout()->invalidate();
    const QSize oneLine = QWidget::sizeHint();
    const QMargins shadow = shadowMargins();
    // Half the capsule's one-line height: a hint 60 high gives (60 − 8 − 16) / 2 = 18.
    oneLineRadius_ = (oneLine.height() - shadow.top() - shadow.bottom()) / 2.0;
    // A limit of 0 or less means no limit, so the toast stays on one line.
    wrapped_ = widthLimit_ > 0 && oneLine.width() > widthLimit_;
    message_->setWordWrap(wrapped_);
    layout()->invalidate();
    updateGeometry();
    update();
}

QSize VazeToastBanner::sizeHint() const {
    if (!wrapped_)
        return QWidget::sizeHint();
    // Wrapping fixes the width to the limit and lets the wrapped label decide the height.
    return {widthLimit_, heightForWidth(widthLimit_)};
}

void VazeToastBanner::setError(bool isError) {
    isError_ = isError;
    symbol_->setSymbol(symbolFor(isError));
    symbol_->setColor(isError ? VazeGlassTokens::warning() : VazeGlassTokens::success());
}

QString VazeToastBanner::symbolFor(bool isError) {
    return isError ? QStringLiteral("exclamationmark.triangle.fill")
                   : QStringLiteral("checkmark.circle.fill");
}

QMargins VazeToastBanner::shadowMargins() {
    // Widest at the bottom, where the shadow is pushed 4 px down.
    return {12, 8, 12, 16};
}

QRect VazeToastBanner::capsuleRect() const {
    return rect().marginsRemoved(shadowMargins());
}

void VazeToastBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule(capsuleRect());
    // More lines keep the one-line capsule's corners rather than growing rounder.
    const QPainterPath shape = wrapped_ ? VazeGlassPainter::continuousRect(capsule, oneLineRadius_)
                                        : VazeGlassPainter::capsule(capsule);
    VazeGlassPainter::paintShadow(painter, shape, shadowColor(), kShadowRadius, kShadowOffset);
    VazeGlassPainter::paintShape(painter, capsule, wrapped_ ? oneLineRadius_ : VazeGlassPainter::kCapsule,
                                 capsuleFill(), VazeGlassTokens::borderSubtle());
}

} // namespace VevoZov
