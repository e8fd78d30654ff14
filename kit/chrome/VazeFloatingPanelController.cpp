#include "chrome/VazeFloatingPanelController.h"

#include "chrome/VazeFloatingWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace VevoZov {

namespace {

// The controller's panel: its background moves it through the window manager, and its deactivation is
// told to the controller.
class ControllerPanel : public VazeFloatingWindow {
public:
    ControllerPanel() {
        setObjectName(QStringLiteral("floatingPanel"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }

    std::function<void()> onResignKey;

protected:
    void resignKey() override {
        if (onResignKey)
            onResignKey();
    }

    // A press that no control took lands on the background.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && windowHandle() && windowHandle()->startSystemMove())
            return;
        VazeFloatingWindow::mousePressEvent(event);
    }
};

} // namespace

std::optional<QRect> vazeActiveScreenAvailableGeometry() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen && !QGuiApplication::screens().isEmpty())
        screen = QGuiApplication::screens().constFirst();
    if (!screen)
        return std::nullopt;
    return screen->availableGeometry();
}

QPoint vazeCenteredPanelOrigin(const QRect& availableGeometry, QSize size) {
    const QRectF v(availableGeometry);
    const double x = v.center().x() - size.width() * 0.5;
    // y grows downwards: 40 above the centre, and the bottom edge 24 clear of the geometry's bottom.
    const double top = std::min(v.center().y() - size.height() * 0.5 - 40, v.bottom() - 24 - size.height());
    return {qRound(x), qRound(top)};
}

VazeFloatingPanelController::VazeFloatingPanelController(QSize size, bool dismissOnResignKey,
                                                         std::function<void()> onDismiss, QObject* parent)
    : QObject(parent), size_(size), dismissOnResignKey_(dismissOnResignKey), onDismiss_(std::move(onDismiss)),
      screenGeometry_(vazeActiveScreenAvailableGeometry) {}

VazeFloatingPanelController::~VazeFloatingPanelController() {
    if (auto* panel = static_cast<ControllerPanel*>(panel_.data())) {
        // Nothing may reach this controller while its panel goes.
        panel->onEscapePressed = nullptr;
        panel->onResignKey = nullptr;
        delete panel;
    }
}

void VazeFloatingPanelController::setScreenGeometryProvider(std::function<std::optional<QRect>()> provider) {
    screenGeometry_ = std::move(provider);
}

bool VazeFloatingPanelController::isVisible() const {
    return panel_ && panel_->isVisible();
}

void VazeFloatingPanelController::createPanel() {
    auto* panel = new ControllerPanel;
    const QPointer<VazeFloatingPanelController> self(this);
    panel->onEscapePressed = [self] {
        if (self)
            self->hide();
    };
    panel->onResignKey = [self] {
        if (self)
            self->windowDidResignKey();
    };
    panel_ = panel;
}

void VazeFloatingPanelController::show(bool centeredOnActiveScreen, const std::optional<QRect>& anchorFrame,
                                       const ContentBuilder& content) {
    if (!panel_)
        createPanel();
    QWidget* fresh = content ? content() : nullptr;
    // The old content may be the caller (a button of it that toggled the panel): it goes later.
    if (content_ && content_ != fresh) {
        content_->hide();
        content_->deleteLater();
    }
    content_ = fresh;
    if (fresh && fresh->parentWidget() != panel_) {
        fresh->setParent(panel_);
        panel_->layout()->addWidget(fresh);
    }
    panel_->setFixedSize(size_);

    if (anchorFrame) {
        panel_->move(anchorFrame->topLeft());
    } else if (centeredOnActiveScreen) {
        if (const std::optional<QRect> available = screenGeometry_ ? screenGeometry_() : std::nullopt)
            panel_->move(vazeCenteredPanelOrigin(*available, size_));
    }

    panel_->show();
    panel_->raise();
    panel_->activateWindow();
}

void VazeFloatingPanelController::toggle(bool centeredOnActiveScreen, const std::optional<QRect>& anchorFrame,
                                         const ContentBuilder& content) {
    if (isVisible())
        hide();
    else
        show(centeredOnActiveScreen, anchorFrame, content);
}

void VazeFloatingPanelController::hide() {
    if (panel_)
        panel_->hide();
    if (onDismiss_)
        onDismiss_();
}

void VazeFloatingPanelController::windowDidResignKey() {
    // A panel on its way out (its hide is what takes the activation away, at once on some platforms) is not
    // dismissed twice.
    if (dismissOnResignKey_ && isVisible() && !panel_->isHidden())
        hide();
}

} // namespace VevoZov
