#include "design/VazeFocusRing.h"

#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QList>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace VevoZov::VazeFocusRing {

namespace {

constexpr char kRadius[] = "vazeFocusRingRadius";
constexpr char kFrame[] = "vazeFocusRingFrame";
constexpr char kHidden[] = "vazeFocusRingHidden";
constexpr char kOwnReturn[] = "vazeFocusRingOwnReturn";
// The glass button's corners.
constexpr qreal kDefaultRadius = 8;
// Room around the control for the widest ring.
constexpr int kMargin = static_cast<int>(2 * gap + lineWidth);

// A focus frame stays out of the accessibility tree, as Qt's own does. It is placed here rather than by
// Qt, whose frame sits inside the nearest scroll area and so loses its top and bottom in a strip of
// buttons no taller than they are.
class RingFrame : public QFocusFrame {
public:
    RingFrame() {
        setObjectName(QStringLiteral("vazeFocusRing"));
        setAttribute(Qt::WA_NoSystemBackground);
    }

    // Round control, drawn on its window above everything, inside the scroll areas that hold it.
    void place(QWidget* control) {
        control_ = control;
        QWidget* window = control->window();
        if (!control->isVisible() || window == control) {
            hide();
            return;
        }
        if (parentWidget() != window)
            setParent(window);
        const QRect bounds(control->mapTo(window, QPoint(0, 0)), control->size());
        QRect visible = window->rect();
        for (QWidget* up = control->parentWidget(); up && up != window; up = up->parentWidget()) {
            const auto* area = qobject_cast<QAbstractScrollArea*>(up->parentWidget());
            if (!area || area->viewport() != up)
                continue;
            // Cut where the area scrolls; a direction it does not scroll in leaves the ring its room.
            const bool across =
                area->horizontalScrollBar()->maximum() > area->horizontalScrollBar()->minimum();
            const bool down = area->verticalScrollBar()->maximum() > area->verticalScrollBar()->minimum();
            visible &= QRect(up->mapTo(window, QPoint(0, 0)), up->size())
                           .adjusted(across ? 0 : -kMargin, down ? 0 : -kMargin, across ? 0 : kMargin,
                                     down ? 0 : kMargin);
        }
        const QRect frame = bounds.adjusted(-kMargin, -kMargin, kMargin, kMargin);
        clip_ = (visible & frame).translated(-frame.topLeft());
        if (clip_.isEmpty()) {
            hide();
            return;
        }
        setGeometry(frame);
        raise();
        show();
        update();
    }

protected:
    bool event(QEvent* event) override {
        // Qt's frame answers moves and resizes by placing itself round its own widget, which is never set.
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            return QWidget::event(event);
        return QFocusFrame::event(event);
    }

    void paintEvent(QPaintEvent*) override {
        if (!control_)
            return;
        const QVariant radius = control_->property(kRadius);
        const QRectF shape(kMargin, kMargin, control_->width(), control_->height());
        QPainter painter(this);
        painter.setClipRect(clip_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        const QPainterPath ring = path(shape, radius.isValid() ? radius.toReal() : kDefaultRadius);
        // The halo first, so that the line keeps its contrast where it crosses a bright neighbour (the next
        // segment of a picker, a primary button).
        painter.setPen(QPen(VazeGlassTokens::focusRingHalo(), lineWidth + 2 * gap));
        painter.drawPath(ring);
        painter.setPen(QPen(color(), lineWidth));
        painter.drawPath(ring);
    }

private:
    QPointer<QWidget> control_;
    QRect clip_;
};

bool isModifier(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_Super_L || key == Qt::Key_Super_R;
}

// Watches the whole application for what the user did last, a key or the pointer, and for why the focus
// last moved.
class InputWatcher : public QObject {
public:
    explicit InputWatcher(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

    // Until the user does anything, a focus moved by the program is taken as the keyboard's.
    bool keyLast = true;
    QPointer<QObject> focusTarget;
    Qt::FocusReason focusReason = Qt::OtherFocusReason;
    QPointer<QWidget> pressed;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        // A key that a shortcut takes is never delivered as a press.
        case QEvent::ShortcutOverride:
            if (!isModifier(static_cast<QKeyEvent*>(event)->key()))
                keyLast = true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            notePress(watched, static_cast<QInputEvent*>(event)->timestamp());
            keyLast = false;
            break;
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            keyLast = false;
            break;
        case QEvent::FocusIn:
            // Qt sends the style a copy too.
            if (watched->isWidgetType()) {
                focusTarget = watched;
                focusReason = static_cast<QFocusEvent*>(event)->reason();
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The press goes on to the parents of a control that leaves it: the innermost control keeps it.
    void notePress(QObject* watched, quint64 stamp) {
        if (!watched->isWidgetType())
            return;
        auto* widget = static_cast<QWidget*>(watched);
        if (!(widget->focusPolicy() & Qt::TabFocus))
            return;
        if (pressed && stamp == pressStamp_ && widget->isAncestorOf(pressed))
            return;
        pressed = widget;
        pressStamp_ = stamp;
    }

    quint64 pressStamp_ = 0;
};

// Follows the application's focus: the frame goes round the focused control while the keyboard led there,
// and Return or Enter presses a focused button as Space does.
class Tracker : public QObject {
public:
    explicit Tracker(QObject* parent) : QObject(parent), input_(new InputWatcher(this)) {
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget*, QWidget* now) { follow(now, false); });
    }
    ~Tracker() override {
        for (const QPointer<QWidget>& watched : std::as_const(chain_))
            if (watched)
                watched->removeEventFilter(this);
        delete frame_.data();
    }

    QColor accent;

    // The focus is on now; again is true when it has not moved since the last call (a new colour, a new
    // parent), which keeps the ring as it was.
    void follow(QWidget* now, bool again) {
        if (now && now != quiet_)
            quiet_ = nullptr;
        for (const QPointer<QWidget>& watched : std::as_const(chain_))
            if (watched)
                watched->removeEventFilter(this);
        chain_.clear();
        control_ = now;
        ringed_ = nullptr;
        if (now && !(again && now == lastFocus_))
            lastShown_ = shows(now);
        if (now)
            lastFocus_ = now;
        if (now && lastShown_ && !now->isWindow() && !now->property(kHidden).toBool()) {
            ringed_ = ringedFor(now);
            // The ringed control and everything up to its window: any of them moving moves the ring.
            for (QWidget* up = ringed_; up; up = up->isWindow() ? nullptr : up->parentWidget()) {
                up->installEventFilter(this);
                chain_ << up;
            }
        }
        if (now && !chain_.contains(now)) {
            now->installEventFilter(this);
            chain_ << now;
        }
        // The focus moved by a key or by the program, not by a click: what it went to comes into view.
        if (ringed_ && QGuiApplication::mouseButtons() == Qt::NoButton)
            bringIntoView(ringed_);
        place();
    }

    Qt::FocusReason inputReason() const {
        return input_->keyLast ? Qt::TabFocusReason : Qt::MouseFocusReason;
    }

    QWidget* ringed() const { return frame_ && frame_->isVisible() ? ringed_.data() : nullptr; }

    QWidget* pressed() const { return input_->pressed; }

    void focusWithoutRing(QWidget* control) {
        quiet_ = control;
        control->setFocus(Qt::OtherFocusReason);
        if (control->hasFocus())
            follow(control, false);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::LayoutRequest:
            if (!placing_) {
                placing_ = true;
                // After the layouts have moved everything, once per turn.
                QMetaObject::invokeMethod(this, &Tracker::place, Qt::QueuedConnection);
            }
            return false;
        case QEvent::ParentChange:
            QMetaObject::invokeMethod(
                this, [this] { follow(QApplication::focusWidget(), true); }, Qt::QueuedConnection);
            return false;
        case QEvent::KeyPress:
            if (watched == control_ && quiet_ == control_ &&
                !isModifier(static_cast<QKeyEvent*>(event)->key())) {
                // The first key shows where the focus is, wherever the key takes it after.
                quiet_ = nullptr;
                lastShown_ = true;
                QMetaObject::invokeMethod(
                    this, [this] { follow(QApplication::focusWidget(), true); }, Qt::QueuedConnection);
            }
            return watched == control_ && pressesButton(static_cast<QKeyEvent*>(event));
        default:
            return false;
        }
    }

private:
    void place() {
        placing_ = false;
        if (!ringed_) {
            if (frame_)
                frame_->hide();
            return;
        }
        if (!frame_)
            frame_ = new RingFrame;
        frame_->place(ringed_);
    }

    bool pressesButton(QKeyEvent* key) {
        auto* button = qobject_cast<QAbstractButton*>(control_);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!button || !enter || (key->modifiers() & ~Qt::KeypadModifier) || key->isAutoRepeat() ||
            button->property(kOwnReturn).toBool())
            return false;
        if (button->isEnabled())
            button->click();
        return true;
    }

    // Scrolls each area that holds the control, innermost first, until the control and its ring show; a
    // control in sight already moves nothing.
    static void bringIntoView(QWidget* control) {
        for (QWidget* up = control->parentWidget(); up && !up->isWindow(); up = up->parentWidget()) {
            auto* area = qobject_cast<QScrollArea*>(up);
            if (!area || !area->widget() || !area->widget()->isAncestorOf(control))
                continue;
            const QRect place(control->mapTo(area->viewport(), QPoint(0, 0)), control->size());
            if (!area->viewport()->rect().contains(place))
                area->ensureWidgetVisible(control, 2 * kMargin, 2 * kMargin);
        }
    }

    // Whether the focus that has just come to now shows the ring.
    bool shows(QWidget* now) const {
        if (now == quiet_)
            return false;
        // A field that takes typing shows where the typing goes, however it was reached.
        if (now->testAttribute(Qt::WA_InputMethodEnabled))
            return true;
        const Qt::FocusReason reason =
            input_->focusTarget == now ? input_->focusReason : Qt::OtherFocusReason;
        switch (reason) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
            // Qt passes the focus on with these too when the program hides the focused control, which a
            // click may have asked for.
            return input_->keyLast;
        case Qt::ShortcutFocusReason:
            return true;
        case Qt::MouseFocusReason:
            return false;
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            // Back from another window or a menu: as it was when it left.
            if (now == lastFocus_)
                return lastShown_;
            break;
        default:
            break;
        }
        return input_->keyLast;
    }

    static QWidget* ringedFor(QWidget* focused) {
        // Only while it is still an ancestor, found by walking up: the kept pointer is never followed.
        const QObject* frame = focused->property(kFrame).value<QObject*>();
        for (QWidget* up = focused->parentWidget(); frame && up; up = up->parentWidget())
            if (up == frame)
                return up;
        return focused;
    }

    InputWatcher* input_;
    QPointer<QWidget> control_;
    QPointer<QWidget> ringed_;
    // The last control that held the focus, and whether it showed the ring.
    QPointer<QWidget> lastFocus_;
    bool lastShown_ = false;
    // Holds the focus without the ring until a key comes.
    QPointer<QWidget> quiet_;
    QList<QPointer<QWidget>> chain_;
    bool placing_ = false;
    // Owned by the window it is drawn on; gone with it.
    QPointer<RingFrame> frame_;
};

QPointer<Tracker>& tracker() {
    static QPointer<Tracker> instance;
    return instance;
}

} // namespace

void install(const QColor& accent, QObject* owner) {
    if (!tracker())
        tracker() = new Tracker(owner);
    tracker()->accent = accent;
    tracker()->follow(QApplication::focusWidget(), true);
}

Qt::FocusReason inputReason() {
    return tracker() ? tracker()->inputReason() : Qt::OtherFocusReason;
}

QColor color() {
    return tracker() ? tracker()->accent : QColor();
}

void setShape(QWidget* control, qreal cornerRadius) {
    control->setProperty(kRadius, cornerRadius);
}

void setFrame(QWidget* control, QWidget* frame) {
    control->setProperty(kFrame, QVariant::fromValue(static_cast<QObject*>(frame)));
}

void setShown(QWidget* control, bool shown) {
    control->setProperty(kHidden, !shown);
}

void leaveReturnTo(QWidget* control) {
    control->setProperty(kOwnReturn, true);
}

QPainterPath path(const QRectF& shape, qreal cornerRadius) {
    // The line's middle, gap plus half the width outside the shape; the corners keep their centre.
    const qreal out = gap + lineWidth / 2;
    const QRectF ring = shape.adjusted(-out, -out, out, out);
    return cornerRadius < 0 ? VazeGlassPainter::capsule(ring)
                            : VazeGlassPainter::continuousRect(ring, cornerRadius + out);
}

QWidget* pressedControl() {
    return tracker() ? tracker()->pressed() : nullptr;
}

void focusWithoutRing(QWidget* control) {
    if (tracker())
        tracker()->focusWithoutRing(control);
    else
        control->setFocus(Qt::OtherFocusReason);
}

QWidget* currentControl() {
    return tracker() ? tracker()->ringed() : nullptr;
}

} // namespace VevoZov::VazeFocusRing
