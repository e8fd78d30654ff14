#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

class QAction;
class QMenu;

namespace VevoZov {

// A long glass menu shown as a scrolling list in a popup: the entries of `entries` (a VazeGlassMenu, whose
// rows it draws with the menu's own style, so both look alike), capped to the room between its anchor and
// the anchor window's edge. Unlike a menu, it scrolls wherever it stands, and opens with a chosen entry in
// view. Keyboard: arrows, Home, End, Page Up/Down, Return/Enter/Space choose, Escape closes. Choosing an
// entry closes the list, then triggers the entry's action. Mirrors with the layout direction.
class VazeGlassMenuList : public QWidget {
    Q_OBJECT

public:
    explicit VazeGlassMenuList(QMenu* entries, QWidget* parent = nullptr);

    // Opens below `anchor` (above it where there is more room), its leading edge on the anchor's, within
    // the anchor window's height and the screen, with `current` (if any) active and in view.
    void popup(const QWidget* anchor, QAction* current);

    // The entries shown, separators included, in order.
    std::vector<QAction*> entryActions() const;
    QAction* activeAction() const { return active_; }
    void setActiveAction(QAction* action);
    // The entry's row in this widget's coordinates (scrolled), or an empty rect for an unknown entry.
    QRect actionGeometry(QAction* action) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Row {
        QAction* action;
        int top;
        int height;
    };

    void layoutRows();
    int contentHeight() const;
    int rowIndex(const QAction* action) const;
    int rowAt(const QPoint& point) const;
    // The next choosable row from `from` in `step`'s direction, or -1.
    int choosable(int from, int step) const;
    void moveActive(int row);
    void scrollTo(int offset);
    void ensureVisible(int row, bool centred);
    void choose(int row);
    void updateShape();
    // Tells a listening screen reader which entry is active.
    void notifyActive();

    QPointer<QMenu> entries_;
    std::vector<Row> rows_;
    int rowWidth_ = 0;
    int offset_ = 0;
    QAction* active_ = nullptr;
    bool shaped_ = false;
};

} // namespace VevoZov
