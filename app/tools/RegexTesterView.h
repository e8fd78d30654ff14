#pragma once

#include "tools/LatestRequest.h"
#include "tools/ToolWorkspaceView.h"

#include "inspect/InspectAndTestRecords.h"

#include <QAbstractListModel>
#include <QModelIndexList>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

#include <array>
#include <memory>
#include <vector>

class GlassCodeEditor;
class GlassCodeOutput;
class GlassGrowingListView;
class LatestOnlyWorker;
class QLabel;
class QLineEdit;
class QScrollArea;
class StatPill;
class StatusBadgePill;

namespace VevoZov {
class VazeButton;
class VazeGlassCheckBox;
} // namespace VevoZov

// The matches of one evaluation as rows. Texts are converted from the engine's UTF-8 only when a row asks
// for them, and only a bounded head of a long match or group.
class RegexMatchListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        // Qt::DisplayRole: the head of the full match, line breaks shown as symbols.
        numberRole = Qt::UserRole + 1, // "#1"
        rangeRole,                     // "[4..9]", UTF-16 units
        chipsRole,                     // QStringList: "$1: text", one per group
        fullMatchRole,                 // the whole match
    };
    // Characters of a match or group that a row shows at most (before eliding to its width).
    static constexpr qsizetype shownHead = 512;

    using QAbstractListModel::QAbstractListModel;

    // The widest each column of a row gets over all matches, in characters: the match, and each group's
    // chip ("$1: text"). Rows share one layout, so every row is as tall as the first.
    struct Columns {
        qsizetype match = 0;
        std::vector<qsizetype> chips;
    };
    // A pass over every match and group: worked out with the evaluation, off the GUI thread.
    static Columns columnsOf(const VedeRirurCore::RegexEvaluationResult& result);

    void setResult(std::shared_ptr<const VedeRirurCore::RegexEvaluationResult> result);
    void setResult(std::shared_ptr<const VedeRirurCore::RegexEvaluationResult> result, Columns columns);
    const Columns& columns() const { return columns_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const VedeRirurCore::RegexEvaluationResult> result_;
    Columns columns_;
};

// Paints one match row: number, match, range, then one chip per group in group order, wrapping onto
// further lines of the row when they do not fit beside the match. Each group keeps one slot width over all
// rows, so the chips of a group line up down the list and every row has the same height. A chip's text is
// elided only past chipLimit pixels; its tooltip holds the whole value.
class RegexMatchDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr qreal chipLimit = 420;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    // The height of a row of one line, the gap below it included.
    static int rowHeight();
    // The height of a row of `lines` lines, the gap below it included.
    static int rowHeight(int lines);

    // Where a row's parts go in a row `width` wide.
    struct Layout {
        qreal numberWidth = 0;
        qreal matchWidth = 0;
        // The chips' slots, relative to the row's top left.
        std::vector<QRectF> chips;
        int lines = 1;
    };
    static Layout layout(const QModelIndex& index, qreal width);
};

// The regular-expression tester: pattern and flags, presets, replacement template, the test text beside
// its replacement preview, and the matches with their ranges and groups. Every input lives in the view
// model; one evaluation per change, always off the GUI thread (a runaway pattern takes the engine a
// moment to stop even on a short text).
class RegexTesterView final : public ToolWorkspaceView {
    Q_OBJECT

public:
    // Every evaluation goes to the worker, whatever the size of the text.
    static constexpr qsizetype defaultWorkerThreshold = -1;

    explicit RegexTesterView(ToolsStudioViewModel& viewModel, QWidget* parent = nullptr);
    ~RegexTesterView() override;

    bool isSettled() const override;

    LatestOnlyWorker& evaluationWorker() const { return *worker_; }
    void setWorkerThreshold(qsizetype threshold);

    QScrollArea* page() const { return page_; }
    QLineEdit* patternField() const { return patternField_; }
    QLineEdit* replacementField() const { return replacementField_; }
    GlassCodeEditor* editor() const { return editor_; }
    GlassCodeOutput* preview() const { return preview_; }
    StatPill* countPill() const { return countPill_; }
    StatusBadgePill* errorPill() const { return errorPill_; }
    // The error message the failure pill shows (elided there), or empty.
    QString errorMessage() const { return errorMessage_; }
    GlassGrowingListView* matchList() const { return matchList_; }
    RegexMatchListModel* matchModel() const { return matchModel_; }
    QLabel* noMatchesNote() const { return noMatches_; }

    // The actions of the preview's copy button and of the match list's copy.
    void copyPreview();
    void copyMatches(const QModelIndexList& rows);

protected:
    void refresh() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Request {
        RequestText pattern;
        RequestText text;
        RequestText replacement;
        VedeRirurCore::RegexFlags flags;
        bool operator==(const Request&) const = default;
    };
    struct Outputs {
        std::shared_ptr<const VedeRirurCore::RegexEvaluationResult> result;
        RegexMatchListModel::Columns columns;
        QString replacedText;
        QString errorMessage;
    };
    static Outputs compute(const Request& request);
    void showOutputs(const Outputs& outputs);
    void elideErrorPill();
    // The editors' row as tall as the window leaves it above the match card at its smallest.
    void fitEditorRow();
    void writeFlag(bool VedeRirurCore::RegexFlags::*flag, bool on);

    QWidget* buildPatternCard();
    QWidget* buildEditorRow();
    QWidget* buildMatchCard();

    LatestOnlyWorker* worker_;
    QScrollArea* page_ = nullptr;
    QLineEdit* patternField_ = nullptr;
    std::array<VevoZov::VazeGlassCheckBox*, 3> flagToggles_{};
    QLabel* presetsCaption_ = nullptr;
    std::vector<VevoZov::VazeButton*> presetButtons_;
    QWidget* replaceRow_ = nullptr;
    QLabel* replaceCaption_ = nullptr;
    QLineEdit* replacementField_ = nullptr;
    StatPill* countPill_ = nullptr;
    StatusBadgePill* errorPill_ = nullptr;
    QWidget* patternCard_ = nullptr;
    QWidget* editorRow_ = nullptr;
    QWidget* matchCard_ = nullptr;
    GlassCodeEditor* editor_ = nullptr;
    GlassCodeOutput* preview_ = nullptr;
    QLabel* matchHeading_ = nullptr;
    QLabel* noMatches_ = nullptr;
    GlassGrowingListView* matchList_ = nullptr;
    RegexMatchListModel* matchModel_ = nullptr;
    QString errorMessage_;
    // The request last handed to the worker; an unchanged one is not evaluated again.
    LatestRequest<Request> requested_;
};
