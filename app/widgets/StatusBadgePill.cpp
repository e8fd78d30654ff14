/*
 * Shows a status symbol and caption in a capsule, all tinted by the success or danger token. The
 * constructor builds the row and calls applyStatus once. setStatus stores the new text and flag,
 * then calls applyStatus to pick the symbol and colours again and queue a repaint. paintEvent
 * draws the fill and border from the same statusColor.
 */
#include "widgets/StatusBadgePill.h"

#include "widgets/GlassLabel.h"

#include "design/VazeColors.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSpacing.h"
#include "design/VazeSymbolLabel.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace VevoZov;

StatusBadgePill::StatusBadgePill(const QString& text, bool isSuccess, QWidget* parent)
    : QWidget(parent), isSuccess_(isSuccess), symbol_(new VazeSymbolLabel(QString(), 11, Qt::white, this)) {
    setObjectName(QStringLiteral("statusBadgePill"));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(VazeSpacing::pillInsets);
    row->setSpacing(VazeSpacing::pill);
    symbol_->setObjectName(QStringLiteral("statusBadgeSymbol"));
    row->addWidget(symbol_, 0, Qt::AlignVCenter);
    text_ = makeGlassLabel(text, VazeFonts::font(VazeTextStyle::caption), Qt::white,
                           QStringLiteral("statusBadgeText"), this);
    row->addWidget(text_);
    // The symbol label is built with no symbol, so this first call is what gives it its symbol and
    // colour.
    applyStatus();
}

QColor StatusBadgePill::statusColor() const {
    return isSuccess_ ? VazeGlassTokens::success() : VazeGlassTokens::danger();
}

void StatusBadgePill::setStatus(const QString& text, bool isSuccess) {
    // The same status again (each keystroke of a valid document) repaints nothing.
    if (isSuccess == isSuccess_ && text == text_->text())
        return;
    // Both the text and the flag are stored before applyStatus runs, because applyStatus reads
    // isSuccess_.
    text_->setText(text);
    isSuccess_ = isSuccess;
    applyStatus();
}

void StatusBadgePill::applyStatus() {
    const QColor color = statusColor();
    symbol_->setSymbol(isSuccess_ ? QStringLiteral("checkmark.circle.fill")
                                  : QStringLiteral("xmark.octagon.fill"));
    symbol_->setColor(color);
    setTextColor(text_, color);
    // The capsule's fill and border come from isSuccess_, so a flip must repaint the widget
    // itself, not only its labels.
    update();
}

void StatusBadgePill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor color = statusColor();
    // The fill uses the status colour at 16% alpha and the border at 45%, so the capsule matches
    // the symbol and text.
    VazeGlassPainter::paintShape(painter, QRectF(rect()), VazeGlassPainter::kCapsule, withAlpha(color, 0.16),
                                 withAlpha(color, 0.45));
}
