#pragma once

#include <QObject>

class QEvent;
class QWidget;

// Whether the pointer is over the view that owns it; set from that view's enter and leave events.
class ToolHoverState final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isHovered READ isHovered WRITE setIsHovered NOTIFY isHoveredChanged)

public:
    // Follows the owner's enter and leave events and lives as long as the owner.
    explicit ToolHoverState(QWidget* owner);

    bool isHovered() const { return isHovered_; }
    void setIsHovered(bool hovered);

Q_SIGNALS:
    void isHoveredChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isHovered_ = false;
};
