/*
 * A settings-style row that pairs a caption, a value and a copy button, drawn on its own rounded
 * glass well. The caption has a fixed width and is cut at its end, with the full caption kept in
 * its tooltip. The value takes all the remaining width and is shortened in its middle.
 * GlassCopyRowList builds one of these without showing it and reads its part geometry and
 * rendering.
 */
#include "widgets/GlassCopyRow.h"

#include "widgets/GlassElidedLabel.h"
#include "widgets/GlassLabel.h"

#include "design/VazeButton.h"
#include "design/VazeColors.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTextMenu.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSpacing.h"
#include "localization/VazeLanguageEnvironment.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace VevoZov;

GlassCopyRow::GlassCopyRow(const QString& label, const QString& value, std::function<void()> onCopy,
                           QWidget* parent)
    : QWidget(parent), copyButton_(new VazeButton(QString(), VazeGlassButtonStyle{false})) {
    setObjectName(QStringLiteral("copyRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(VazeSpacing::copyRowInsets);
    row->setSpacing(VazeSpacing::l);

    label_ = makeGlassLabel(QString(), VazeFonts::font(VazeTextStyle::caption),
                            VazeGlassTokens::textSecondary(), QStringLiteral("copyRowLabel"), this);
    label_->setFixedWidth(labelWidth);
    // Called only after label_ exists and its fixed width is set, because setLabel measures the
    // cut against labelWidth with label_'s own font.
    setLabel(label);
    row->addWidget(label_);

    value_ = new GlassElidedLabel(QString(), this);
    value_->setObjectName(QStringLiteral("copyRowValue"));
    vazeLeftToRightContent(value_);
    value_->setFont(VazeFonts::font(VazeTextStyle::codeSmall));
    setTextColor(value_, VazeGlassTokens::textPrimary());
    vazeSelectableText(value_);
    value_->setFullText(value);
    // Stretch 1 gives the value every spare pixel, so it is the part that shrinks and re-elides
    // when the row narrows.
    row->addWidget(value_, 1);
    row->addSpacing(8);

    copyButton_->setObjectName(QStringLiteral("copyRowButton"));
    copyButton_->setSymbol(QStringLiteral("doc.on.doc"));
    copyButton_->setLabelFont(VazeFonts::font(VazeTextStyle::small));
    // onCopy may be empty (GlassCopyRowList's stamp passes an empty function), so a click then
    // does nothing.
    connect(copyButton_, &QAbstractButton::clicked, this, [onCopy = std::move(onCopy)] {
        if (onCopy)
            onCopy();
    });
    row->addWidget(copyButton_);
}

void GlassCopyRow::setLabel(const QString& label) {
    // The cut is to labelWidth rather than label_'s current width, so it is right even before any
    // layout pass.
    label_->setText(label_->fontMetrics().elidedText(label, Qt::ElideRight, labelWidth));
    label_->setToolTip(label);
}

void GlassCopyRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    VazeGlassPainter::paintShape(painter, QRectF(rect()), 9, VazeGlassTokens::wellRow(),
                                 VazeGlassTokens::borderSubtle());
}
