/*
 * Eases a 0-to-1 hover progress toward the owner's hover state. Each change of the ToolHoverState
 * restarts the animation, and every animated value is stored and announced through
 * progressChanged.
 */
#include "widgets/ToolHoverEasing.h"

#include "widgets/ToolHoverState.h"

#include "design/VazeMotion.h"

#include <QVariantAnimation>
#include <QWidget>

ToolHoverEasing::ToolHoverEasing(QWidget* owner, int milliseconds)
    : QObject(owner), milliseconds_(milliseconds), state_(new ToolHoverState(owner)),
      animation_(new QVariantAnimation(this)) {
    animation_->setEasingCurve(VevoZov::VazeMotion::easeOut());
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toReal();
        Q_EMIT progressChanged();
    });
    connect(state_, &ToolHoverState::isHoveredChanged, this, &ToolHoverEasing::follow);
}

void ToolHoverEasing::follow() {
    const qreal target = state_->isHovered() ? 1.0 : 0.0;
    animation_->stop();
    const int duration = VevoZov::VazeMotion::duration(milliseconds_);
    if (duration == 0) {
        progress_ = target;
        Q_EMIT progressChanged();
        return;
    }
    // Starting from the current progress rather than 0 or 1 lets a reversal partway through carry
    // on from where it is, without a jump.
    animation_->setStartValue(progress_);
    animation_->setEndValue(target);
    animation_->setDuration(duration);
    animation_->start();
}
