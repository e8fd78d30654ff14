#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QMouseEvent;

namespace VevoZov {

// What a double click on a title bar does.
enum class VazeTitlebarDoubleClickAction {
    maximize,
    minimize,
    lower,
    none
};

// The desktop's setting ("minimize", "none", "lower"; anything else, and no setting, maximises).
VazeTitlebarDoubleClickAction vazeTitlebarDoubleClickAction(const std::optional<QString>& desktopValue);

// Maximises a normal window and restores a maximised one; a full-screen window is left alone.
void vazeToggleMaximized(QWidget* window);

// Gives an area of a frameless window the title bar's behaviour: a press-and-drag moves the window through
// the window manager, a double click runs the desktop's double-click action.
class VazeWindowDragArea : public QWidget {
    Q_OBJECT

public:
    using ActionReader = std::function<VazeTitlebarDoubleClickAction()>;

    explicit VazeWindowDragArea(QWidget* parent = nullptr);

    // Read at each double click; the default asks the desktop's settings.
    void setDoubleClickActionReader(ActionReader reader);

    // Mouse events that reach the widget unused (its own, and those its labels pass up) drag the window too.
    void takeUnusedMouseEventsOf(QWidget* widget);

    // The drag rule for one mouse event. Answers whether the event was taken.
    bool handleMouseEvent(QMouseEvent* event);

signals:
    // The window manager took over a move (or, where it cannot, the area moves the window itself).
    void windowMoveStarted();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runDoubleClickAction();

    ActionReader actionReader_;
    std::optional<QPoint> pressGlobal_;
    // Only where the window manager refuses a system move: the cursor's offset from the window's origin.
    std::optional<QPoint> manualMoveOffset_;
};

} // namespace VevoZov
