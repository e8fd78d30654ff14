/*
 * A titled glass card showing read-only text in a viewer inside a well, with an optional copy
 * button in the caption row. setContent feeds the viewer, whose textShown is forwarded as
 * contentShown. After each change to the title or the copy label, nameForReaders renames the
 * viewer and the button from the caption's raw title.
 */
#include "widgets/GlassCodeOutput.h"

#include "widgets/GlassCaption.h"
#include "widgets/GlassTextViewer.h"
#include "widgets/GlassWell.h"

#include "design/VazeButton.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSpacing.h"
#include "localization/VazeLanguageEnvironment.h"

#include <QVBoxLayout>

#include <cmath>

using namespace VevoZov;

namespace {

// The panel's title names the text for a screen reader, and says what the copy button copies.
void nameForReaders(const QString& title, QWidget* view, VazeButton* copy) {
    view->setAccessibleName(title);
    // An empty title gives the button an empty accessible name; a label "Copy" with the title
    // "Output" gives "Copy: Output".
    if (copy)
        copy->setAccessibleName(title.isEmpty() ? QString() : copy->text() + QStringLiteral(": ") + title);
}

} // namespace

GlassCodeOutput::GlassCodeOutput(const QString& title, const QString& content, qreal minHeight,
                                 std::function<void()> onCopy, const QString& copyLabel, QWidget* parent)
    : VazeGlassCard(12, 12, parent), view_(new GlassTextViewer) {
    setObjectName(QStringLiteral("codeOutput"));
    contentLayout()->setSpacing(VazeSpacing::cardRowGap);
    // Without a callback no button is made, and the caption row holds only the caption.
    if (onCopy) {
        copyButton_ = new VazeButton(copyLabel, VazeGlassButtonStyle{false});
        copyButton_->setObjectName(QStringLiteral("copyButton"));
        copyButton_->setSymbol(QStringLiteral("doc.on.doc"));
        copyButton_->setLabelFont(VazeFonts::font(VazeTextStyle::buttonSmall));
        connect(copyButton_, &QAbstractButton::clicked, this, [onCopy = std::move(onCopy)] { onCopy(); });
    }
    caption_ = makeGlassCaption(title);
    contentLayout()->addLayout(GlassCaption::row(caption_, copyButton_));

    view_->setObjectName(QStringLiteral("codeOutputText"));
    vazeLeftToRightContent(view_);
    contentLayout()->addWidget(GlassWell::around(view_, 8, VazeGlassTokens::wellOutput(),
                                                 static_cast<int>(std::ceil(minHeight)), this),
                               1);
    // Connected before setContent, so the first content's textShown already reaches contentShown.
    connect(view_, &GlassTextViewer::textShown, this, &GlassCodeOutput::contentShown);
    setContent(content);
    nameForReaders(static_cast<GlassCaption*>(caption_)->title(), view_, copyButton_);
}

GlassCodeOutput::~GlassCodeOutput() = default;

void GlassCodeOutput::setTitle(const QString& title) {
    static_cast<GlassCaption*>(caption_)->setTitle(title);
    nameForReaders(static_cast<GlassCaption*>(caption_)->title(), view_, copyButton_);
}

void GlassCodeOutput::setCopyLabel(const QString& label) {
    if (copyButton_)
        copyButton_->setText(label);
    nameForReaders(static_cast<GlassCaption*>(caption_)->title(), view_, copyButton_);
}

void GlassCodeOutput::setWrapsAtWidth(bool wraps) {
    view_->setWrapsAtWidth(wraps);
}

bool GlassCodeOutput::isFeeding() const {
    return view_->isIndexing();
}

void GlassCodeOutput::setContent(const QString& content) {
    // Equal non-empty content is not fed again while the viewer is idle, but contentShown is still
    // emitted so a caller waiting for it is answered; the size check filters cheaply before the
    // full comparison.
    if (!isFeeding() && !content.isEmpty() && content.size() == content_.size() && content == content_) {
        Q_EMIT contentShown();
        return;
    }
    content_ = content;
    // Empty content shows an em dash so the well is never blank, while content_ keeps the empty
    // string.
    view_->setText(content_.isEmpty() ? QStringLiteral("\u2014") : content_);
}
