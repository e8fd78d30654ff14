#pragma once

#include <QObject>

class QVariantAnimation;
class QWidget;
class ToolHoverState;

// A view's hover state and its eased progress: 0 at rest, 1 under the pointer, easing out over the given
// time (at once while animations are off). The owner repaints on progressChanged.
class ToolHoverEasing : public QObject {
    Q_OBJECT

public:
    ToolHoverEasing(QWidget* owner, int milliseconds);

    ToolHoverState* state() const { return state_; }
    qreal progress() const { return progress_; }

Q_SIGNALS:
    void progressChanged();

private:
    void follow();

    int milliseconds_;
    ToolHoverState* state_;
    QVariantAnimation* animation_;
    qreal progress_ = 0;
};
