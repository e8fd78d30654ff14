#include "widgets/GlassCodeEditor.h"

#include "widgets/GlassCaption.h"
#include "widgets/GlassTextEditor.h"
#include "widgets/GlassWell.h"

#include "design/VazeGlassTokens.h"
#include "design/VazeSpacing.h"
#include "localization/VazeLanguageEnvironment.h"

#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

using namespace VevoZov;

GlassCodeEditor::GlassCodeEditor(const QString& title, GlassTextBinding text, qreal minHeight,
                                 const std::function<QWidget*()>& trailingActions, QWidget* parent)
    : VazeGlassCard(12, 12, parent), binding_(std::move(text)), editor_(new GlassTextEditor) {
    setObjectName(QStringLiteral("codeEditor"));
    contentLayout()->setSpacing(VazeSpacing::cardRowGap);
    if (trailingActions) {
        trailing_ = trailingActions();
        if (trailing_ && trailing_->objectName().isEmpty())
            trailing_->setObjectName(QStringLiteral("trailingActions"));
    }
    caption_ = makeGlassCaption(title);
    contentLayout()->addLayout(GlassCaption::row(caption_, trailing_));

    editor_->setObjectName(QStringLiteral("codeEditorText"));
    editor_->setAccessibleName(title);
    vazeLeftToRightContent(editor_);
    // A wrapping editor indexes its rows again when its width changes: the bar keeps its place, so a
    // 20 MB paste does not change the width; its handle shows only when it scrolls.
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QScrollBar* bar = editor_->verticalScrollBar();
    auto showHandle = [bar](int, int maximum) {
        if (bar->property("idle").toBool() == (maximum == 0))
            return;
        bar->setProperty("idle", maximum == 0);
        bar->style()->unpolish(bar);
        bar->style()->polish(bar);
    };
    connect(bar, &QScrollBar::rangeChanged, this, showHandle);
    showHandle(0, bar->maximum());
    contentLayout()->addWidget(GlassWell::around(editor_, 8, VazeGlassTokens::wellEditor(),
                                                 static_cast<int>(std::ceil(minHeight)), this),
                               1);

    lastText_ = binding_.get();
    editor_->setText(lastText_);
    // The binding gets the editor's own string, shared: no copy of the text per keystroke.
    connect(editor_, &GlassTextEditor::textChanged, this, [this] {
        lastText_ = editor_->text();
        binding_.set(lastText_);
    });
    binding_.observe(this, [this] { writeBack(); });
}

void GlassCodeEditor::setTitle(const QString& title) {
    static_cast<GlassCaption*>(caption_)->setTitle(title);
    // The panel's title names the editor for a screen reader.
    editor_->setAccessibleName(title);
}

void GlassCodeEditor::writeBack() {
    const QString current = binding_.get();
    // Our own edit coming back, or the same text set again: the editor already shows it.
    if (current.size() == lastText_.size() &&
        (current.constData() == lastText_.constData() || current == lastText_))
        return;
    lastText_ = current;
    // A tool's rewrite (Format In-Place, Swap Sides, a Paste button, a sample) is one undo step.
    const QSignalBlocker blocker(editor_);
    editor_->replaceAll(current);
}
