/*
 * Runs the toast banner's slide and fade. present() sets the banner's text and style, fits it to
 * the host and starts a QVariantAnimation. Each value the animation produces is stored in
 * progress_ and applied through place(). place() derives the banner's geometry from
 * restingGeometry() and progress_, and keeps an opacity effect only while the banner is short of
 * rest. The host's resize events, caught by the event filter, re-fit and re-place the banner. The
 * animation's end hides the banner once no message is presented.
 */
#include "shell/StudioToast.h"

#include "design/VazeMotion.h"
#include "design/VazeToastBanner.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>

using VevoZov::VazeToastBanner;

StudioToast::StudioToast(QWidget* host)
    : QObject(host), host_(host), banner_(new VazeToastBanner(QString(), false, host)),
      animation_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("studioToast"));
    banner_->setObjectName(QStringLiteral("studioToastBanner"));
    banner_->hide();
    animation_->setEasingCurve(VevoZov::VazeMotion::easeInOut());
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toReal();
        place();
    });
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        if (!presented_)
            banner_->hide();
    });
    host_->installEventFilter(this);
}

void StudioToast::present(const std::optional<QString>& message, bool isError) {
    presented_ = message.has_value();
    if (!message) {
        animateTo(0);
        return;
    }
    banner_->setMessage(*message);
    banner_->setError(isError);
    fitToHost();
    banner_->adjustSize();
    // A new text enters from the bottom edge again, as the first one did.
    progress_ = 0;
    place();
    banner_->show();
    banner_->raise();
    animateTo(1);
}

void StudioToast::animateTo(qreal target) {
    animation_->stop();
    const int duration = VevoZov::VazeMotion::duration(animationMilliseconds);
    // With motion turned off (duration 0), or with a banner not yet shown, the target is reached
    // at once; clearing while nothing is shown therefore hides without animating.
    if (duration == 0 || !banner_->isVisible()) {
        progress_ = target;
        place();
        if (!presented_)
            banner_->hide();
        return;
    }
    animation_->setStartValue(progress_);
    animation_->setEndValue(target);
    animation_->setDuration(duration);
    animation_->start();
}

QRect StudioToast::restingGeometry() const {
    const QSize size = banner_->sizeHint();
    const QMargins shadow = VazeToastBanner::shadowMargins();
    // The capsule, not the shadow around it, keeps the inset from the bottom edge.
    const int bottom = host_->height() - bottomInset + shadow.bottom();
    return {(host_->width() - size.width()) / 2, bottom - size.height(), size.width(), size.height()};
}

void StudioToast::fitToHost() {
    const QMargins shadow = VazeToastBanner::shadowMargins();
    // The capsule takes the smaller of 640 and the host's width less both insets; max(…, 1) keeps
    // the limit positive on a host narrower than 44 pixels.
    const int capsule = std::min(host_->width() - 2 * sideInset, maximumCapsuleWidth);
    banner_->setWidthLimit(std::max(capsule, 1) + shadow.left() + shadow.right());
}

void StudioToast::place() {
    QRect geometry = restingGeometry();
    // Out of sight, the banner's top sits on the host's bottom edge.
    const int travel = host_->height() - geometry.top();
    // With progress 0.5 and a travel of 54 pixels, the banner is drawn 27 pixels below its rest;
    // at 0 its top lies on the host's bottom edge.
    geometry.translate(0, static_cast<int>(std::lround((1 - progress_) * travel)));
    banner_->setGeometry(geometry);
    // The fade lives only while the banner moves: at rest it is drawn as it is, in every rendering.
    if (progress_ >= 1) {
        banner_->setGraphicsEffect(nullptr);
        return;
    }
    auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(banner_->graphicsEffect());
    if (!opacity) {
        opacity = new QGraphicsOpacityEffect(banner_);
        banner_->setGraphicsEffect(opacity);
    }
    opacity->setOpacity(progress_);
}

bool StudioToast::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ && event->type() == QEvent::Resize) {
        fitToHost();
        place();
    }
    return QObject::eventFilter(watched, event);
}
