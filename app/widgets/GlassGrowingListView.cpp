/*
 * Keeps a list exactly as tall as its rows, up to a limit, and turns selected rows into a copy
 * request. fitHeight sets a fixed height equal to the smaller of contentHeight and heightLimit. It
 * runs again when the model resets, changes layout, or gains or loses rows, when the list's own
 * width changes, and when the limit source is resized, which the event filter reports. Ctrl+C and
 * the context menu both go through requestCopy, and a wheel that cannot scroll the list is passed
 * on to the parent.
 */
#include "widgets/GlassGrowingListView.h"

#include "design/VazeGlassTextMenu.h"
#include "design/VazeScrollBarStyle.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

GlassGrowingListView::GlassGrowingListView(QWidget* parent) : QListView(parent) {
    setObjectName(QStringLiteral("growingList"));
    // Every row is as tall as the first: layout and scrolling cost nothing per row.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; border: none; }"));
    verticalScrollBar()->setStyleSheet(VevoZov::VazeScrollBarStyle::styleSheet());
    // The list starts empty, with a height of zero, until setModel or setHeightLimit calls
    // fitHeight.
    setFixedHeight(0);
}

void GlassGrowingListView::setModel(QAbstractItemModel* model) {
    // Drops every connection from the old model to this list, so its later resets cannot refit the
    // list.
    if (QAbstractItemModel* old = this->model())
        disconnect(old, nullptr, this, nullptr);
    QListView::setModel(model);
    // With no model, no signals are connected and the height stays as it was.
    if (model == nullptr)
        return;
    connect(model, &QAbstractItemModel::modelReset, this, &GlassGrowingListView::fitHeight);
    connect(model, &QAbstractItemModel::layoutChanged, this, &GlassGrowingListView::fitHeight);
    connect(model, &QAbstractItemModel::rowsInserted, this, &GlassGrowingListView::fitHeight);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &GlassGrowingListView::fitHeight);
    fitHeight();
}

void GlassGrowingListView::setHeightLimit(QWidget* limitSource, int reserve) {
    // limitSource_ is a QPointer, so a deleted source reads as null and heightLimit becomes
    // unlimited.
    if (limitSource_)
        limitSource_->removeEventFilter(this);
    limitSource_ = limitSource;
    reserve_ = reserve;
    if (limitSource_)
        limitSource_->installEventFilter(this);
    fitHeight();
}

int GlassGrowingListView::heightLimit() const {
    if (!limitSource_)
        return QWIDGETSIZE_MAX;
    // Example: a 500-pixel source with reserve 100 gives 400. A 200-pixel source with reserve 150
    // gives 50, which is raised to 120.
    return std::max(minimumLimit, limitSource_->height() - reserve_);
}

int GlassGrowingListView::contentHeight() const {
    const int rows = model() ? model()->rowCount(rootIndex()) : 0;
    if (rows == 0)
        return 0;
    // Uniform rows: the first row's height stands for all, so this costs the same for 10 or 100,000 rows.
    return static_cast<int>(std::min<qint64>(QWIDGETSIZE_MAX, qint64(rows) * sizeHintForRow(0)));
}

void GlassGrowingListView::fitHeight() {
    // Example with 24-pixel rows and a limit of 400: 10 rows give 240, while 100 rows give 400 and
    // the list scrolls.
    const int height = std::min(contentHeight(), heightLimit());
    // minimumHeight is checked too, because setFixedHeight pins both the minimum and the maximum.
    // A matching current height alone does not prove the list is pinned.
    if (height != this->height() || minimumHeight() != height)
        setFixedHeight(height);
}

void GlassGrowingListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // laidOutWidth_ starts at -1, so the first resize always lays out. Later height-only resizes
    // skip the relayout.
    if (viewport()->width() == laidOutWidth_)
        return;
    laidOutWidth_ = viewport()->width();
    // Uniform rows: Qt keeps the first row's size until the rows are laid out again.
    scheduleDelayedItemsLayout();
    fitHeight();
}

bool GlassGrowingListView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == limitSource_ && event->type() == QEvent::Resize)
        fitHeight();
    return QListView::eventFilter(watched, event);
}

QModelIndexList GlassGrowingListView::selectedRows() const {
    // Sorted so that copies come out in row order, whatever order the rows were picked in.
    QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    return rows;
}

void GlassGrowingListView::requestCopy() {
    const QModelIndexList rows = selectedRows();
    if (!rows.isEmpty())
        Q_EMIT copyRequested(rows);
}

void GlassGrowingListView::keyPressEvent(QKeyEvent* event) {
    // Matches the platform's copy shortcut. The event is accepted even with nothing selected, so
    // it does not reach the parent.
    if (event == QKeySequence::Copy) {
        requestCopy();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void GlassGrowingListView::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex under = indexAt(event->pos());
    // Right-clicking an unselected row selects just that row. Right-clicking inside a selection
    // keeps it, so Copy acts on every selected row.
    if (under.isValid() && !selectionModel()->isSelected(under))
        selectionModel()->select(under, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QMenu* menu =
        VevoZov::vazeGlassTextMenu(VevoZov::VazeTextFieldActions::of(this, [this] { requestCopy(); }), this);
    // The menu pops up without blocking and deletes itself once closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// At either end of its rows the wheel scrolls the page around the list instead.
void GlassGrowingListView::wheelEvent(QWheelEvent* event) {
    const QScrollBar* bar = verticalScrollBar();
    const int before = bar->value();
    QListView::wheelEvent(event);
    // An unchanged scroll value means the list is at an end. Ignoring the event lets the enclosing
    // page scroll.
    if (bar->value() == before && event->angleDelta().y() != 0)
        event->ignore();
}
