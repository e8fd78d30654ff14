#include "chrome/VazeFloatingWindow.h"

#include "design/VazeGlassPainter.h"
#include "platform/VazeX11WindowHints.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QRegion>
#include <QTimer>
#include <QWindow>

namespace VevoZov {

VazeFloatingWindow::VazeFloatingWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("floatingWindow"));
}

void VazeFloatingWindow::setCornerRadius(qreal radius) {
    cornerRadius_ = radius;
    updateShape();
}

void VazeFloatingWindow::cancelOperation() {
    if (onEscapePressed)
        onEscapePressed();
}

bool VazeFloatingWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate)
        resignKey();
    return QWidget::event(event);
}

void VazeFloatingWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    // Sent before the window is mapped: the window manager reads the hints when it maps it.
    if (QWindow* handle = windowHandle())
        VazeX11WindowHints::floatOnAllDesktops(handle);
    // Asked again once mapped: after a hide the window manager may withdraw the hints above only after
    // they were written, and requests for a mapped window come after that withdrawal.
    QTimer::singleShot(0, this, [this] {
        if (QWindow* handle = windowHandle(); handle && handle->isVisible())
            VazeX11WindowHints::floatOnAllDesktops(handle);
    });
    shaped_ = QGuiApplication::platformName() == QLatin1String("xcb") &&
              !VazeX11WindowHints::compositingManagerRunning();
    updateShape();
}

void VazeFloatingWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        cancelOperation();
        return;
    }
    QWidget::keyPressEvent(event);
}

void VazeFloatingWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateShape();
}

void VazeFloatingWindow::updateShape() {
    if (!shaped_ || cornerRadius_ <= 0) {
        clearMask();
        return;
    }
    const QPainterPath shape = VazeGlassPainter::continuousRect(QRectF(rect()), cornerRadius_);
    setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

} // namespace VevoZov
