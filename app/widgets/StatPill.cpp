/*
 * StatPill lays out a capsule holding a textSecondary caption beside a figure in a caller-given
 * tint, using a horizontal row inside the pill's insets. The setters change text or colour in
 * place without rebuilding the row. paintEvent draws only the capsule; the two child labels paint
 * over it.
 */
#include "widgets/StatPill.h"

#include "widgets/GlassLabel.h"

#include "design/VazeColors.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSpacing.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace VevoZov;

StatPill::StatPill(const QString& label, const QString& value, const QColor& tint, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("statPill"));
    // The caption gives way where the row is narrow; the figure always shows whole.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(VazeSpacing::pillInsets);
    row->setSpacing(VazeSpacing::s);
    label_ = makeGlassLabel(label, VazeFonts::font(VazeTextStyle::statLabel),
                            VazeGlassTokens::textSecondary(), QStringLiteral("statPillLabel"), this);
    row->addWidget(label_);
    value_ = makeGlassLabel(value, VazeFonts::font(VazeTextStyle::codeStrong), tint,
                            QStringLiteral("statPillValue"), this);
    // With the pill's Maximum policy it may shrink below its hint; fixing the figure pushes that
    // loss onto the caption.
    value_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(value_);
}

void StatPill::setValue(const QString& value) {
    value_->setText(value);
}

void StatPill::setLabel(const QString& label) {
    label_->setText(label);
}

void StatPill::setTint(const QColor& tint) {
    // Only the figure takes the tint; the caption keeps textSecondary.
    setTextColor(value_, tint);
}

void StatPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole rect becomes one capsule in surface2 with a borderSubtle edge, so the pill's
    // height sets its end radius.
    VazeGlassPainter::paintShape(painter, QRectF(rect()), VazeGlassPainter::kCapsule,
                                 VazeGlassTokens::surface2(), VazeGlassTokens::borderSubtle());
}
