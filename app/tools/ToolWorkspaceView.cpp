#include "tools/ToolWorkspaceView.h"

#include "tools/LatestOnlyWorker.h"
#include "widgets/GlassCaption.h"
#include "widgets/GlassCopyRow.h"
#include "widgets/GlassLabel.h"
#include "widgets/GlassTextEditor.h"

#include "design/VazeButton.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassTokens.h"
#include "localization/VazeLocalizationStore.h"
#include "platform/VazeClipboardReader.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMetaObject>

#include <optional>
#include <utility>

namespace {

// How far pending outputs fade.
constexpr qreal pendingOpacity = 0.45;

} // namespace

ToolWorkspaceView::ToolWorkspaceView(ToolsStudioViewModel& viewModel, QWidget* parent)
    : QWidget(parent), viewModel_(viewModel) {
    watch(&ToolsStudioViewModel::languageChanged);
}

ToolWorkspaceView::~ToolWorkspaceView() = default;

bool ToolWorkspaceView::isSettled() const {
    if (scheduled_ || stale_)
        return false;
    for (const Registered& registered : workers_)
        if (registered.worker->isPending())
            return false;
    return true;
}

void ToolWorkspaceView::scheduleRefresh() {
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    if (scheduled_)
        return;
    scheduled_ = true;
    QMetaObject::invokeMethod(this, &ToolWorkspaceView::runRefresh, Qt::QueuedConnection);
}

void ToolWorkspaceView::flushRefresh() {
    if (scheduled_ || stale_)
        runRefresh();
}

void ToolWorkspaceView::runRefresh() {
    if (!scheduled_ && !stale_)
        return;
    scheduled_ = false;
    if (!isVisible()) {
        stale_ = true;
        return;
    }
    stale_ = false;
    if (workingMark_)
        workingMark_->setText(
            text(QStringLiteral("Working\u2026"), QStringLiteral("Hesaplan\u0131yor\u2026")));
    refresh();
    // Titles set in this refresh, and the captions of panels made since, take the language's capitals.
    applyCaptionLanguage(this, language());
    // A row's copy button shows only a symbol: a screen reader reads what it copies.
    const QString copy = text(QStringLiteral("Copy"), QStringLiteral("Kopyala"));
    for (GlassCopyRow* row : findChildren<GlassCopyRow*>())
        row->copyButton()->setAccessibleName(copy + QStringLiteral(": ") + row->labelView()->toolTip());
    Q_EMIT refreshed();
}

void ToolWorkspaceView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The editors' own pastes read the clipboard through the studio's reader, off the GUI thread.
    for (GlassTextEditor* editor : findChildren<GlassTextEditor*>())
        editor->setClipboardReader([&model = viewModel_](QObject* context, auto done) {
            model.clipboard().readText(
                VevoZov::VazeClipboardReader::unlimited, context,
                [done = std::move(done)](VevoZov::VazeClipboardText pasted) {
                    // Nothing to paste is an answer too: input after it waits for it.
                    done(pasted.kind == VevoZov::VazeClipboardText::Kind::text ? pasted.text : QString());
                });
        });
    // Before the first paint, so a page never shows what it held when it was hidden.
    if (stale_)
        runRefresh();
}

VevoZov::VazeLanguage ToolWorkspaceView::language() const {
    return viewModel_.language();
}

QString ToolWorkspaceView::text(const QString& en, const QString& tr) const {
    return VevoZov::vazeText(en, tr, std::nullopt, viewModel_.language());
}

QLabel* ToolWorkspaceView::workingMark() {
    if (!workingMark_) {
        workingMark_ =
            makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::buttonSmall),
                           VevoZov::VazeGlassTokens::textSecondary(), QStringLiteral("workingMark"), this);
        workingMark_->setText(
            text(QStringLiteral("Working\u2026"), QStringLiteral("Hesaplan\u0131yor\u2026")));
        // Keeps its place in the row while hidden, so the row does not jump when it shows.
        QSizePolicy policy = workingMark_->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        workingMark_->setSizePolicy(policy);
        workingMark_->hide();
    }
    return workingMark_;
}

void ToolWorkspaceView::addWorker(LatestOnlyWorker* worker, QList<QWidget*> dependents) {
    Registered registered{worker, {}};
    for (QWidget* widget : dependents)
        registered.dependents.append(widget);
    workers_.append(std::move(registered));
    connect(worker, &LatestOnlyWorker::markedChanged, this, &ToolWorkspaceView::updateWorkingLook);
}

void ToolWorkspaceView::updateWorkingLook() {
    bool anyMarked = false;
    for (const Registered& registered : workers_) {
        const bool marked = registered.worker->isMarked();
        anyMarked = anyMarked || marked;
        for (const QPointer<QWidget>& widget : registered.dependents) {
            if (!widget)
                continue;
            if (marked && !widget->graphicsEffect()) {
                auto* effect = new QGraphicsOpacityEffect(widget);
                effect->setOpacity(pendingOpacity);
                widget->setGraphicsEffect(effect);
            } else if (!marked && widget->graphicsEffect()) {
                widget->setGraphicsEffect(nullptr);
            }
        }
    }
    if (workingMark_)
        workingMark_->setVisible(anyMarked);
}

void ToolWorkspaceView::whenSettled(LatestOnlyWorker* worker, std::function<void()> action) {
    flushRefresh();
    worker->whenSettled(std::move(action));
}

void ToolWorkspaceView::copyToClipboard(const QString& copied, const QString& toastEN,
                                        const QString& toastTR) {
    // An empty copy would only wipe what the user has on the clipboard.
    if (copied.isEmpty()) {
        viewModel_.showToast(QStringLiteral("Nothing to copy"), QStringLiteral("Kopyalanacak bir şey yok"),
                             true);
        return;
    }
    viewModel_.clipboard().writeText(copied);
    viewModel_.showToast(toastEN, toastTR, false);
}
