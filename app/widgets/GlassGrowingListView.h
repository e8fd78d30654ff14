#pragma once

#include <QListView>
#include <QModelIndexList>
#include <QPointer>
#include <QString>

// A frameless, transparent list of uniform rows drawn by a delegate, for results that may run to many
// thousands of rows. It is exactly as tall as its rows until it reaches a height limit (the visible height
// of a scrolling page, less what the page shows around the list), then keeps that height and scrolls by
// itself; a wheel at either end goes on to the page. Rows are selectable: Ctrl+C and the glass text menu's
// Copy ask for the selected rows.
class GlassGrowingListView : public QListView {
    Q_OBJECT

public:
    explicit GlassGrowingListView(QWidget* parent = nullptr);

    // The list never grows taller than limitSource's height less reserve (at least minimumLimit).
    void setHeightLimit(QWidget* limitSource, int reserve);
    static constexpr int minimumLimit = 120;
    int heightLimit() const;
    // The height all rows take without a limit.
    int contentHeight() const;

    // The selected rows (column 0), in row order.
    QModelIndexList selectedRows() const;

    void setModel(QAbstractItemModel* model) override;

Q_SIGNALS:
    // Ctrl+C, or the context menu's copy item, with rows selected.
    void copyRequested(const QModelIndexList& rows);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // A row's height may follow the width (rows that wrap): a new width lays the rows out again.
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();
    void requestCopy();

    QPointer<QWidget> limitSource_;
    int reserve_ = 0;
    int laidOutWidth_ = -1;
};
