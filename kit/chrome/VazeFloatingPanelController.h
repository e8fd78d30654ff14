#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace VevoZov {

class VazeFloatingWindow;

// The available geometry of the screen under the pointer, else of the primary screen, else of the first
// one; nothing when there is no screen.
std::optional<QRect> vazeActiveScreenAvailableGeometry();

// The top-left origin of a panel of this size centred on the available geometry, 40 pixels above the
// centre, and lifted so that its bottom edge stays at least 24 pixels above the geometry's bottom.
QPoint vazeCenteredPanelOrigin(const QRect& availableGeometry, QSize size);

// Owns one floating panel (VazeFloatingWindow), made on the first show and kept for the controller's life,
// and fills it with fresh content from a builder on every show. Escape hides the panel, and so does its
// deactivation when dismissOnResignKey is set; onDismiss is told after every hide. Deleting the controller
// deletes its panel without telling anyone. GUI thread only.
class VazeFloatingPanelController : public QObject {
    Q_OBJECT

public:
    // Makes the panel's content; the panel owns what it returns.
    using ContentBuilder = std::function<QWidget*()>;

    VazeFloatingPanelController(QSize size, bool dismissOnResignKey, std::function<void()> onDismiss,
                                QObject* parent = nullptr);
    ~VazeFloatingPanelController() override;

    QSize size() const { return size_; }
    void setSize(QSize size) { size_ = size; }
    bool dismissOnResignKey() const { return dismissOnResignKey_; }
    void setDismissOnResignKey(bool dismiss) { dismissOnResignKey_ = dismiss; }
    void setOnDismiss(std::function<void()> onDismiss) { onDismiss_ = std::move(onDismiss); }

    bool isVisible() const;
    // Shows the panel at `size` with new content (the old goes with deleteLater, as it may be what called
    // this), then raises and activates it. Placement: at the anchor's top-left when one is given; otherwise
    // centred on the active screen when asked (unmoved when there is no screen); otherwise where it was.
    void show(bool centeredOnActiveScreen, const std::optional<QRect>& anchorFrame,
              const ContentBuilder& content);
    // Hides a visible panel; shows it otherwise.
    void toggle(bool centeredOnActiveScreen, const std::optional<QRect>& anchorFrame,
                const ContentBuilder& content);
    // Hides the panel (when there is one), then calls onDismiss.
    void hide();
    // The panel stopped being the active window: hides it when dismissOnResignKey is set and it is shown.
    void windowDidResignKey();

    // The panel, or nothing before the first show.
    VazeFloatingWindow* panel() const { return panel_; }
    // Where a centred show looks for the screen's available geometry; vazeActiveScreenAvailableGeometry
    // by default.
    void setScreenGeometryProvider(std::function<std::optional<QRect>()> provider);

private:
    void createPanel();

    QSize size_;
    bool dismissOnResignKey_;
    std::function<void()> onDismiss_;
    std::function<std::optional<QRect>()> screenGeometry_;
    QPointer<VazeFloatingWindow> panel_;
    QPointer<QWidget> content_;
};

} // namespace VevoZov
