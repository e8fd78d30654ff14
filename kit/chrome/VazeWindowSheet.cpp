#include "chrome/VazeWindowSheet.h"

#include "design/VazeFocusRing.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeGroundBackground.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace VevoZov {

namespace {

// The panel: the palette's ground inside continuous corners, with the glass border.
class SheetPanel final : public QWidget {
public:
    SheetPanel(VazeProductPalette palette, QWidget* parent) : QWidget(parent), palette_(palette) {
        setObjectName(QStringLiteral("windowSheetPanel"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape =
            VazeGlassPainter::continuousRect(QRectF(rect()), VazeWindowSheet::cornerRadius);
        painter.save();
        painter.setClipPath(shape);
        VazeGroundBackground::paint(painter, QRectF(rect()), palette_);
        painter.restore();
        VazeGlassPainter::paintShape(painter, QRectF(rect()), VazeWindowSheet::cornerRadius, Qt::transparent,
                                     VazeGlassTokens::borderStrong());
    }

private:
    VazeProductPalette palette_;
};

bool isInside(const QWidget* widget, const QWidget* ancestor) {
    for (; widget; widget = widget->parentWidget())
        if (widget == ancestor)
            return true;
    return false;
}

} // namespace

VazeWindowSheet::VazeWindowSheet(QWidget* content, QSize preferredSize, VazeProductPalette palette,
                                 QWidget* host)
    : QWidget(host), preferredSize_(preferredSize), palette_(palette), panel_(new SheetPanel(palette, this)),
      content_(content) {
    setObjectName(QStringLiteral("windowSheet"));
    hide();
    auto* layout = new QVBoxLayout(panel_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_);
    // The panel itself can hold the focus when its content has nothing that takes it.
    panel_->setFocusPolicy(Qt::StrongFocus);
    VazeFocusRing::setShown(panel_, false);
    host->installEventFilter(this);
}

VazeWindowSheet::~VazeWindowSheet() = default;

void VazeWindowSheet::present() {
    focusBefore_ = QApplication::focusWidget();
    layOut();
    // Only while shown: it watches where the focus goes.
    qApp->installEventFilter(this);
    show();
    raise();
    focusFirst();
}

void VazeWindowSheet::layOut() {
    const QWidget* host = parentWidget();
    if (!host)
        return;
    setGeometry(host->rect());
    const QSize room = size() - QSize(2 * margin, 2 * margin);
    const QSize panelSize(std::min(preferredSize_.width(), std::max(room.width(), 0)),
                          std::min(preferredSize_.height(), std::max(room.height(), 0)));
    panel_->setGeometry(
        QRect(QPoint((width() - panelSize.width()) / 2, (height() - panelSize.height()) / 2), panelSize));
}

void VazeWindowSheet::focusFirst() {
    // With the reason of what opened the sheet: a click leaves no ring, a key shows it on the first control.
    const Qt::FocusReason reason = VazeFocusRing::inputReason();
    const auto takes = [this](const QWidget* widget) {
        return isInside(widget, panel_) && widget != panel_ && widget->isVisibleTo(panel_) &&
               widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus);
    };
    // A widget that holds others taking the focus (a scroll area round the content) is passed over for the
    // first of them; it is taken only where nothing else is.
    QWidget* holder = nullptr;
    for (QWidget* widget = panel_->nextInFocusChain(); widget != panel_;
         widget = widget->nextInFocusChain()) {
        if (!takes(widget))
            continue;
        const QList<QWidget*> inside = widget->findChildren<QWidget*>();
        if (std::any_of(inside.cbegin(), inside.cend(), takes)) {
            holder = holder ? holder : widget;
            continue;
        }
        widget->setFocus(reason);
        return;
    }
    (holder ? holder : panel_)->setFocus(reason);
}

bool VazeWindowSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        layOut();
    // Focus that lands in the window outside the sheet while it is shown comes back in.
    if (event->type() == QEvent::FocusIn && isVisible() && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->window() == window() && !isInside(widget, this))
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (isVisible())
                        focusFirst();
                },
                Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

bool VazeWindowSheet::event(QEvent* event) {
    // Escape reaches the sheet before any shortcut of the window can take it.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void VazeWindowSheet::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), scrimColor);
    VazeGlassPainter::paintShadow(painter,
                                  VazeGlassPainter::continuousRect(QRectF(panel_->geometry()), cornerRadius),
                                  QColor(0, 0, 0, 140), 28, QPointF(0, 10));
}

void VazeWindowSheet::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        emit dismissRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void VazeWindowSheet::mousePressEvent(QMouseEvent* event) {
    // The dimmed workspace takes no clicks while the sheet is up.
    event->accept();
}

void VazeWindowSheet::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    qApp->removeEventFilter(this);
    // Back where it was, unselected; the ring shows there as the user's last input says.
    if (focusBefore_ && focusBefore_->isVisible())
        focusBefore_->setFocus(Qt::OtherFocusReason);
}

bool VazeWindowSheet::focusNextPrevChild(bool next) {
    // Round the panel's controls only.
    QWidget* current = QApplication::focusWidget();
    if (!current || !isInside(current, panel_))
        current = panel_;
    QWidget* candidate = current;
    for (;;) {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        if (candidate == current)
            return true;
        if (isInside(candidate, panel_) && candidate != panel_ && candidate->isVisibleTo(panel_) &&
            candidate->isEnabled() && (candidate->focusPolicy() & Qt::TabFocus)) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
}

} // namespace VevoZov
