#include "tray/StudioTrayPopup.h"

#include "tray/PopoverPlacement.h"
#include "widgets/StudioPalette.h"

#include "design/VazeAccessible.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeGroundBackground.h"
#include "design/VazeSpacing.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <QVBoxLayout>

namespace {

std::vector<PopoverScreen> currentScreens() {
    std::vector<PopoverScreen> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back({screen->geometry(), screen->availableGeometry()});
    return screens;
}

} // namespace

StudioTrayPopup::StudioTrayPopup(QWidget* content, const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), content_(content) {
    setObjectName(QStringLiteral("trayPopup"));
    // The click that closes the popup must not reach the tray icon under it and open it again.
    setAttribute(Qt::WA_NoMouseReplay);
    VevoZov::vazeShowPopupToReaders(this);
    // Once marked: a reader that is listening asks for the window's interface at this change.
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    // One pixel of border around the content; the window follows the content's size hint.
    layout->setContentsMargins(VevoZov::VazeSpacing::hairline, VevoZov::VazeSpacing::hairline,
                               VevoZov::VazeSpacing::hairline, VevoZov::VazeSpacing::hairline);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(content_);
}

void StudioTrayPopup::popUp(const QRect& iconGeometry, const QPoint& pointer) {
    iconGeometry_ = iconGeometry;
    pointer_ = pointer;
    layout()->activate();
    place();
    show();
    raise();
    activateWindow();
}

void StudioTrayPopup::place() {
    move(popoverPlacement(iconGeometry_, pointer_, size(), currentScreens()));
}

void StudioTrayPopup::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible())
        place();
}

void StudioTrayPopup::paintEvent(QPaintEvent*) {
    // The ground runs under the border too, so the window's edge is the ground lit by the border colour.
    QPainter painter(this);
    const QRectF frame(rect());
    VevoZov::VazeGroundBackground::paint(painter, frame, studioPalette);
    painter.setPen(QPen(VevoZov::VazeGlassTokens::borderStrong(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(0.5, 0.5, -0.5, -0.5));
}
