#pragma once

#include "inspect/InspectAndTestRecords.h"

#include <QAbstractListModel>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>
#include <map>
#include <memory>
#include <vector>

// What a row of a diff needs besides its text to be laid out and painted, worked out with the diff off the
// GUI thread: its width in monospace columns (tabs expanded, wide characters two) and, for a removed line
// paired with an added one, the span of UTF-16 units of its shown text where the two differ.
struct DiffRowShape {
    qint64 columns = 0;
    qint64 changedStart = 0;
    qint64 changedEnd = 0;
    bool hasChange() const { return changedEnd > changedStart; }
};

// A place in a row's text: its byte in the line's UTF-8, and the columns and UTF-16 units of the shown text
// before it.
struct DiffTextMark {
    std::size_t byte = 0;
    qint64 columns = 0;
    qint64 units = 0;
};

// Where the lines of one side of a diff changed since an earlier diff of that side: lines before `first`
// keep their numbers, lines after `last` shift by `delta`, the ones between were replaced (numbers from 1;
// `first` 0 when the side is the same).
struct DiffSideEdit {
    qint64 first = 0;
    qint64 last = 0;
    qint64 delta = 0;
    // The number a line of the earlier diff has now, or the nearest one that is still there.
    qint64 lineAfter(qint64 line) const;
};

struct DiffRows {
    std::shared_ptr<const VedeRirurCore::DiffResult> result;
    std::vector<DiffRowShape> shapes;
    // For each row longer than markSpacing characters, a mark every markSpacing characters: a place deep in
    // a long line is found from the nearest mark before it.
    std::map<std::size_t, std::vector<DiffTextMark>> marks;
    static constexpr qint64 markSpacing = 4096;
    // The row showing each line of the left and of the right text (line n at n - 1).
    std::vector<int> leftRows;
    std::vector<int> rightRows;
    // The rows these were compared with, and how the lines of each side moved since them.
    std::weak_ptr<const DiffRows> follows;
    DiffSideEdit leftEdit;
    DiffSideEdit rightEdit;

    // The shapes of every row of the result, and the edit of each side since `earlier` when given. Costs a
    // pass over the text: call it where the diff is made.
    static std::shared_ptr<const DiffRows> make(std::shared_ptr<const VedeRirurCore::DiffResult> result,
                                                std::shared_ptr<const DiffRows> earlier = nullptr);
    // Tabs stop every this many columns.
    static constexpr int tabColumns = 4;
    // The text a row shows: tabs expanded to spaces (the text starting at that column), an empty line as
    // one space.
    static QString shownText(const QString& text, qint64 startColumn = 0);
    // The columns a character takes.
    static int columnsOf(char32_t character);
};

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

    // Shows new rows (null shows nothing).
    void setRows(std::shared_ptr<const DiffRows> rows);
    const std::shared_ptr<const DiffRows>& rows() const { return rows_; }
    const DiffRowShape& shape(int row) const { return rows_->shapes[static_cast<std::size_t>(row)]; }
    // The largest line number of the result, 0 without lines.
    qint64 largestLineNumber() const { return largestLineNumber_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    // The first `units` UTF-16 units of a row's text, or all of a shorter one: a row is painted from the
    // text up to its last line in view, never a whole line of megabytes.
    QString headOf(int row, qint64 units) const;
    // Where the first character of a row's text that ends past `column` of its shown text starts.
    DiffTextMark markAt(int row, qint64 column) const;
    // The shown text from the mark on, for at least `columns` columns or to the line's end.
    QString shownFrom(int row, const DiffTextMark& from, qint64 columns) const;
    // DisplayRole is the whole text of the line.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const DiffRows> rows_;
    qint64 largestLineNumber_ = 0;
};

// Paints one diff row: the two line numbers right-aligned in their columns at the row's top, the bold
// marker, the text wrapped at any character within the row, on the kind's tint with rounded corners; the
// span where a paired line differs on a stronger tint. Heights are column arithmetic, never a text layout.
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
    // A row's height, spacing included: of one line, or of `lines` lines.
    int rowHeight(qint64 lines = 1) const;
    // The lines a row of the model takes at the wrap width.
    qint64 linesOf(const QModelIndex& index) const;
    // The columns of text a line holds in a row as wide as rowWidth; whether that changed.
    bool fitWidth(int rowWidth);
    int wrapColumns() const { return wrapColumns_; }

    // The text a row shows: an empty line as one space.
    QString displayText(const QVariant& value, const QLocale& locale) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int textLeft() const;

    QFont font_;
    QFont markerFont_;
    qreal advance_;
    int numberWidth_ = numberColumnWidth;
    int wrapColumns_ = 80;
};

// The unified diff as a list of selectable rows: it is as tall as its rows up to the height its layout
// gives it, then scrolls. Ctrl+C and the context menu's Copy hand the selected rows' texts, one per line,
// to the copy closure.
class GlassDiffList final : public QListView {
    Q_OBJECT

public:
    // Rows laid out per event-loop turn.
    static constexpr int layoutBatch = 4096;

    explicit GlassDiffList(QWidget* parent = nullptr);

    DiffLineListModel* diffModel() const { return model_; }
    DiffRowDelegate* rowDelegate() const { return delegate_; }
    // Shows the rows; setResult works their shapes out here, for small results. A new result opens at its
    // top; with keepPlace, one that follows the rows shown keeps the line at the top of the view where it
    // is, found by its number on either side.
    void setRows(std::shared_ptr<const DiffRows> rows, bool keepPlace = false);
    void setResult(std::shared_ptr<const VedeRirurCore::DiffResult> result);
    // The height of every row together.
    qint64 contentHeight() const { return contentHeight_; }

    void setCopyHandler(std::function<void(const QString&)> copy);
    // The selected rows' texts in row order, joined by line feeds.
    QString selectedText() const;
    // Copies the selection (nothing when nothing is selected).
    void copySelection();
    // The context menu last opened, while it is open.
    QMenu* contextMenu() const { return contextMenu_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The height of every row; with `row`, returns the top of that row.
    qint64 measure(int row = 0);
    // The row of the rows now shown that holds what `anchor` of the earlier rows showed, or -1.
    int rowFollowing(const DiffRows& earlier, int anchor) const;

    DiffLineListModel* model_;
    DiffRowDelegate* delegate_;
    QPointer<QMenu> contextMenu_;
    std::function<void(const QString&)> copy_;
    qint64 contentHeight_ = 0;
    // A scroll value waiting for the list's layout to reach it, or -1.
    int pendingValue_ = -1;
};
