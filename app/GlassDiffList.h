#pragma once

#include "EngineRecords.h"

#include <QAbstractListModel>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>

class QAction;

// The rows of a line diff, shared with whoever computed them: the text of a row is converted only when
// it is shown or copied.
class DiffLineListModel final : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        // DiffLineKind as an int.
        KindRole = Qt::UserRole + 1,
        // The line numbers as qint64, or an invalid variant where absent.
        LeftNumberRole,
        RightNumberRole,
        // A bounded head of the text, enough to paint a row of any width.
        HeadRole,
    };
    // Characters of a row's text the painted head keeps.
    static constexpr qsizetype headLength = 1024;

    explicit DiffLineListModel(QObject* parent = nullptr);

    // Shows a new result (null shows nothing).
    void setResult(std::shared_ptr<const VedeRirurCore::DiffResult> result);
    const std::shared_ptr<const VedeRirurCore::DiffResult>& result() const { return result_; }
    // The largest line number of the result, 0 without lines.
    qint64 largestLineNumber() const { return largestLineNumber_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    // DisplayRole is the whole text of the line.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const VedeRirurCore::DiffResult> result_;
    qint64 largestLineNumber_ = 0;
};

// Paints one diff row: the two line numbers right-aligned in their columns, the bold marker, the text
// elided at the row's end, on the kind's tint with rounded corners.
class DiffRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int numberColumnWidth = 28;
    static constexpr int markerWidth = 14;
    static constexpr int paddingX = 8;
    static constexpr int paddingY = 3;
    static constexpr int gap = 8;
    // Between two rows.
    static constexpr int rowSpacing = 2;

    explicit DiffRowDelegate(QObject* parent = nullptr);

    // The width of both number columns: at least numberColumnWidth, wider when the largest number needs it.
    int numberWidth() const { return numberWidth_; }
    void fitNumbers(qint64 largestLineNumber);
    // A row's height, spacing included.
    int rowHeight() const;

    // The text a row shows: an empty line as one space.
    QString displayText(const QVariant& value, const QLocale& locale) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QFont font_;
    QFont markerFont_;
    int numberWidth_ = numberColumnWidth;
};

// The unified diff as a list of selectable rows: it is as tall as its rows up to the height its layout
// gives it, then scrolls. Ctrl+C and the context menu's Copy hand the selected rows' texts, one per line,
// to the copy closure.
class GlassDiffList final : public QListView {
    Q_OBJECT

public:
    explicit GlassDiffList(QWidget* parent = nullptr);

    DiffLineListModel* diffModel() const { return model_; }
    DiffRowDelegate* rowDelegate() const { return delegate_; }
    void setResult(std::shared_ptr<const VedeRirurCore::DiffResult> result);

    void setCopyLabel(const QString& label);
    void setCopyHandler(std::function<void(const QString&)> copy);
    // The selected rows' texts in row order, joined by line feeds.
    QString selectedText() const;
    // Copies the selection (nothing when nothing is selected).
    void copySelection();
    QAction* copyAction() const { return copyAction_; }
    // The context menu last opened, while it is open.
    QMenu* contextMenu() const { return contextMenu_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    DiffLineListModel* model_;
    DiffRowDelegate* delegate_;
    QAction* copyAction_;
    QPointer<QMenu> contextMenu_;
    std::function<void(const QString&)> copy_;
};
