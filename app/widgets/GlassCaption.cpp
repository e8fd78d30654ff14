/*
 * Shows a panel title upper-cased by its language's rules, keeping the raw title in title_ so
 * setTitle and setLanguage each rebuild the shown text from it; applyCaptionLanguage relabels
 * every caption in a tree, and row lays a caption beside an optional trailing control.
 */
#include "widgets/GlassCaption.h"

#include "design/VazeColors.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassTokens.h"
#include "localization/VazeLanguageEnvironment.h"

#include <QHBoxLayout>

using namespace VevoZov;

GlassCaption::GlassCaption(const QString& title, QWidget* parent)
    : VazeElidingLabel(QString(), parent), language_(VazeLanguage::current()) {
    setObjectName(QStringLiteral("caption"));
    setTextFormat(Qt::PlainText);
    setFont(VazeFonts::font(VazeTextStyle::caption));
    setTextColor(this, VazeGlassTokens::textSecondary());
    setTitle(title);
}

void GlassCaption::setTitle(const QString& title) {
    title_ = title;
    setText(vazeUppercased(title_, language_));
}

void GlassCaption::setLanguage(VazeLanguage language) {
    if (language_ == language)
        return;
    language_ = language;
    setText(vazeUppercased(title_, language_));
}

QHBoxLayout* GlassCaption::row(QLabel* caption, QWidget* trailing) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(caption);
    row->addStretch(1);
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    return row;
}

GlassCaption* makeGlassCaption(const QString& title, QWidget* parent) {
    return new GlassCaption(title, parent);
}

void applyCaptionLanguage(QWidget* root, VazeLanguage language) {
    // findChildren searches the whole tree below root but not root itself, so a caption passed as
    // root is left unchanged.
    for (GlassCaption* caption : root->findChildren<GlassCaption*>())
        caption->setLanguage(language);
}
