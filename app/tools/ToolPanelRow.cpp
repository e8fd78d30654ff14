/*
 * Lays two code cards side by side with equal stretch and lines up their caption rows. When only
 * one card's caption has a control, the other card's caption label is made at least as tall as
 * that control, so both text areas start level.
 */
#include "tools/ToolPanelRow.h"

#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassCodeOutput.h"

#include "design/VazeButton.h"
#include "design/VazeGlassCard.h"
#include "design/VazeSpacing.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// The control at the end of a card's caption row, or null.
QWidget* captionControl(VevoZov::VazeGlassCard* card) {
    // Editors report their trailing actions and outputs their copy button; any other card type
    // counts as having no control.
    if (auto* editor = qobject_cast<GlassCodeEditor*>(card))
        return editor->trailingActions();
    if (auto* output = qobject_cast<GlassCodeOutput*>(card))
        return output->copyButton();
    return nullptr;
}

void levelCaption(VevoZov::VazeGlassCard* card, const QWidget* neighbourControl) {
    // Nothing changes when the card has its own control or the neighbour has none, so two plain
    // cards keep their natural caption height.
    if (captionControl(card) || !neighbourControl)
        return;
    // Expects a child QLabel named caption inside the card.
    card->findChild<QLabel*>(QStringLiteral("caption"))
        ->setMinimumHeight(neighbourControl->sizeHint().height());
}

} // namespace

QWidget* makeToolPanelRow(const QString& objectName, VevoZov::VazeGlassCard* leading,
                          VevoZov::VazeGlassCard* trailing, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(objectName);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(VevoZov::VazeSpacing::editorRowGap);
    layout->addWidget(leading, 1);
    layout->addWidget(trailing, 1);
    levelCaption(leading, captionControl(trailing));
    levelCaption(trailing, captionControl(leading));
    return row;
}
