#include "tools/TextDiffView.h"

#include "tools/GlassDiffList.h"
#include "tools/LatestOnlyWorker.h"
#include "tools/ToolPanelRow.h"
#include "widgets/GlassCodeEditor.h"
#include "widgets/GlassLabel.h"
#include "widgets/GlassTextBinding.h"
#include "widgets/GlassTextEditor.h"
#include "widgets/StatPill.h"

#include "design/VazeButton.h"
#include "design/VazeColors.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassCard.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSpacing.h"
#include "inspect/InspectAndTestEngine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

using VevoZov::VazeButton;
using VevoZov::VazeGlassButtonStyle;
namespace Tokens = VevoZov::VazeGlassTokens;

namespace {

// A notice wrapped at its width that never asks for height for width: a card holding such an item passes
// the height its layout wants at a width (the whole list's) up to the page, which then scrolls in place of
// the list.
class DiffNotice final : public QLabel {
public:
    using QLabel::QLabel;
    bool hasHeightForWidth() const override { return false; }
    QSize minimumSizeHint() const override { return {0, heightAtWidth()}; }
    QSize sizeHint() const override { return {QLabel::sizeHint().width(), heightAtWidth()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        if (event->oldSize().width() != width())
            updateGeometry();
    }

private:
    int heightAtWidth() const { return QLabel::heightForWidth(std::max(1, width())); }
};

} // namespace

TextDiffView::TextDiffView(ToolsStudioViewModel& viewModel, QWidget* parent)
    : ToolWorkspaceView(viewModel, parent), diffWorker_(new LatestOnlyWorker(defaultWorkerThreshold, this)) {
    setObjectName(QStringLiteral("textDiff"));
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(VevoZov::VazeSpacing::pageSectionGap);
    body->addWidget(buildStatisticsRow());
    // Editors and rows share the page's height whatever the diff holds, so neither moves while typing.
    body->addWidget(buildEditorRow(), 1);
    body->addWidget(buildDiffCard(), 1);

    addWorker(diffWorker_, {added_, removed_, unchanged_, notice_, list_});

    watch(&ToolsStudioViewModel::diffLeftTextChanged, &ToolsStudioViewModel::diffRightTextChanged);
    // The editors have the new text by now (a tool's own change is written back first): typing, deleting
    // and undoing change part of it; a paste over all of it, a swap or a new text replace it.
    for (GlassCodeEditor* side : {leftEditor_, rightEditor_}) {
        const auto changed = side == leftEditor_ ? &ToolsStudioViewModel::diffLeftTextChanged
                                                 : &ToolsStudioViewModel::diffRightTextChanged;
        connect(&viewModel, changed, this, [this, side] {
            const GlassTextEditor& editor = *side->editor();
            if (editor.lastChange().insertedLength == editor.text().size())
                wholeSinceRequest_ = true;
        });
    }
}

TextDiffView::~TextDiffView() = default;

QWidget* TextDiffView::buildStatisticsRow() {
    auto* statistics = new QWidget(this);
    statistics->setObjectName(QStringLiteral("diffStatistics"));
    auto* row = new QHBoxLayout(statistics);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(VevoZov::VazeSpacing::m);
    const auto pill = [&](const char* name, const QColor& tint) {
        auto* made = new StatPill(QString(), QString(), tint, statistics);
        made->setObjectName(QString::fromLatin1(name));
        row->addWidget(made, 0, Qt::AlignVCenter);
        return made;
    };
    added_ = pill("addedPill", Tokens::success());
    removed_ = pill("removedPill", Tokens::danger());
    unchanged_ = pill("unchangedPill", Tokens::textSecondary());
    row->addWidget(workingMark(), 0, Qt::AlignVCenter);
    row->addStretch(1);

    swapButton_ = new VazeButton(QString(), VazeGlassButtonStyle{false}, statistics);
    swapButton_->setObjectName(QStringLiteral("swapSidesButton"));
    connect(swapButton_, &QAbstractButton::clicked, this, &TextDiffView::swapSides);
    row->addWidget(swapButton_, 0, Qt::AlignVCenter);
    return statistics;
}

QWidget* TextDiffView::buildEditorRow() {
    ToolsStudioViewModel& model = viewModel();
    leftEditor_ = new GlassCodeEditor(QString(),
                                      GlassTextBinding::of(&model, &ToolsStudioViewModel::diffLeftText,
                                                           &ToolsStudioViewModel::setDiffLeftText,
                                                           &ToolsStudioViewModel::diffLeftTextChanged),
                                      165, {}, this);
    leftEditor_->setObjectName(QStringLiteral("diffLeftEditor"));
    rightEditor_ = new GlassCodeEditor(QString(),
                                       GlassTextBinding::of(&model, &ToolsStudioViewModel::diffRightText,
                                                            &ToolsStudioViewModel::setDiffRightText,
                                                            &ToolsStudioViewModel::diffRightTextChanged),
                                       165, {}, this);
    rightEditor_->setObjectName(QStringLiteral("diffRightEditor"));
    return makeToolPanelRow(QStringLiteral("diffEditorRow"), leftEditor_, rightEditor_, this);
}

QWidget* TextDiffView::buildDiffCard() {
    auto* card = new VevoZov::VazeGlassCard(12, 12, this);
    card->setObjectName(QStringLiteral("diffCard"));
    // Its height comes from the page, never from its rows (the list scrolls within it).
    card->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    card->contentLayout()->setSpacing(VevoZov::VazeSpacing::xs);
    heading_ = makeGlassLabel(QString(), VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::sectionHeading),
                              Tokens::textSecondary(), QStringLiteral("diffHeading"), card);
    heading_->setContentsMargins(0, 0, 0, VevoZov::VazeSpacing::xs);
    card->contentLayout()->addWidget(heading_);
    notice_ = new DiffNotice(card);
    notice_->setObjectName(QStringLiteral("diffTooManyDifferences"));
    notice_->setTextFormat(Qt::PlainText);
    notice_->setFont(VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::body));
    VevoZov::setTextColor(notice_, Tokens::warning());
    notice_->setWordWrap(true);
    notice_->hide();
    card->contentLayout()->addWidget(notice_);
    list_ = new GlassDiffList(card);
    list_->setCopyHandler([this](const QString& text) { viewModel().clipboard().writeText(text); });
    list_->hide();
    card->contentLayout()->addWidget(list_);
    card->contentLayout()->addStretch(1);
    // Room for the heading and a few rows at the smallest.
    card->setMinimumHeight(card->sizeHint().height() + 4 * list_->rowDelegate()->rowHeight());
    return card;
}

void TextDiffView::setWorkerThreshold(qsizetype threshold) {
    diffWorker_->setThreshold(threshold);
}

void TextDiffView::swapSides() {
    ToolsStudioViewModel& model = viewModel();
    const QString left = model.diffLeftText();
    const QString right = model.diffRightText();
    model.setDiffLeftText(right);
    model.setDiffRightText(left);
}

void TextDiffView::refresh() {
    added_->setLabel(text(QStringLiteral("Added"), QStringLiteral("Eklenen")));
    removed_->setLabel(text(QStringLiteral("Removed"), QStringLiteral("Silinen")));
    unchanged_->setLabel(text(QStringLiteral("Unchanged"), QStringLiteral("Aynı")));
    swapButton_->setText(text(QStringLiteral("Swap Sides"), QStringLiteral("Yön Değiştir")));
    leftEditor_->setTitle(text(QStringLiteral("Original (Left)"), QStringLiteral("Orijinal (Sol)")));
    rightEditor_->setTitle(text(QStringLiteral("Modified (Right)"), QStringLiteral("Değiştirilmiş (Sağ)")));
    heading_->setText(text(QStringLiteral("UNIFIED LINE DIFF"), QStringLiteral("BİRLEŞİK SATIR FARKI")));
    list_->setAccessibleName(heading_->text());
    notice_->setText(
        text(QStringLiteral("Too many differences to align; showing the whole range as changed"),
             QStringLiteral("Hizalanamayacak kadar çok fark var; tüm aralık değişmiş gösteriliyor")));

    Request request{{viewModel().diffLeftText()}, {viewModel().diffRightText()}};
    if (!requested_.changeTo(request))
        return;
    wholeSinceShown_ = std::exchange(wholeSinceRequest_, false) || wholeSinceShown_;
    const bool keepPlace = !wholeSinceShown_;
    using Rows = std::shared_ptr<const DiffRows>;
    // The rows shown, to tell which lines of each side moved (compared with the diff, off this thread).
    const Rows shown = list_->diffModel()->rows();
    // The rows' shapes (wrap widths, changed spans) are worked out with the diff, off the GUI thread when
    // the texts are long.
    const auto rowsWithin = [request,
                             shown](std::uint64_t searchSteps,
                                    const std::function<bool()>& shouldStop = {}) -> std::optional<Rows> {
        const std::string left = request.left.text.toStdString();
        const std::string right = request.right.text.toStdString();
        std::optional<VedeRirurCore::DiffResult> result =
            VedeRirurCore::InspectAndTestEngine::diffLinesWithin(left, right, searchSteps, shouldStop);
        if (!result)
            return std::nullopt;
        return DiffRows::make(std::make_shared<const VedeRirurCore::DiffResult>(std::move(*result)), shown);
    };
    // Short texts of many lines, or whose alignment takes a long search, go to the worker too.
    diffWorker_->run<Rows>(
        request.left.text.size() + request.right.text.size(),
        [request, rowsWithin]() -> std::optional<Rows> {
            if (request.left.text.count(u'\n') + request.right.text.count(u'\n') > inlineLines)
                return std::nullopt;
            return rowsWithin(inlineSearchSteps);
        },
        [rowsWithin] {
            // Nothing only when stopped, and a stopped computation's result is never shown.
            return rowsWithin(VedeRirurCore::InspectAndTestEngine::diffSearchSteps,
                              LatestOnlyWorker::stopCheck())
                .value_or(nullptr);
        },
        [this, keepPlace](const Rows& rows) {
            wholeSinceShown_ = false;
            list_->setRows(rows, keepPlace);
            showResult(rows->result);
        });
}

void TextDiffView::showResult(const std::shared_ptr<const VedeRirurCore::DiffResult>& result) {
    added_->setValue(QStringLiteral("+") + QString::number(result->addedCount));
    removed_->setValue(QStringLiteral("-") + QString::number(result->removedCount));
    unchanged_->setValue(QString::number(result->unchangedCount));
    notice_->setVisible(result->tooManyDifferences);
}
