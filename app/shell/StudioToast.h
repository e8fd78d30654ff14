#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <optional>

class QVariantAnimation;
class QWidget;

namespace VevoZov {
class VazeToastBanner;
}

// The studio's toast: one banner, a child of the host in no layout (so it never moves what lies below),
// sized to its text and bottom-centred with its capsule `bottomInset` pixels above the host's bottom edge,
// re-placed when the host resizes. A message wider than `maximumCapsuleWidth`, or than the host less
// `sideInset` on each side, is wrapped onto more lines within that width. Each change (appearing, replaced by
// another text, cleared) slides it in from, or out to, the bottom edge with opacity over 0.2 s, ease-in-out.
class StudioToast : public QObject {
    Q_OBJECT

public:
    static constexpr int bottomInset = 22;
    static constexpr int animationMilliseconds = 200;
    static constexpr int sideInset = 22;
    // Lines a reader takes in at a glance.
    static constexpr int maximumCapsuleWidth = 640;

    explicit StudioToast(QWidget* host);

    // Shows the message in its style (read each time), or, without one, lets the banner leave.
    void present(const std::optional<QString>& message, bool isError);

    VevoZov::VazeToastBanner* banner() const { return banner_; }
    // Whether a message is presented (the banner may still be sliding in).
    bool isPresented() const { return presented_; }
    // 0 out of sight below the bottom edge, 1 at rest.
    qreal progress() const { return progress_; }
    // The banner's geometry at rest, in the host.
    QRect restingGeometry() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void animateTo(qreal target);
    void fitToHost();
    void place();

    QWidget* host_;
    VevoZov::VazeToastBanner* banner_;
    QVariantAnimation* animation_;
    qreal progress_ = 0;
    bool presented_ = false;
};
