#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <optional>

// A frameless popup window around one content widget, opened from a tray icon: it sizes itself to the
// content and stays placed at its anchor (below or above it, see popoverPlacement) while the content grows
// or shrinks. Escape or a click outside closes it; that click is not handed on to what lies below, so a
// click on the tray icon while it is open only closes it.
class StudioTrayPopup : public QWidget {
    Q_OBJECT

public:
    // The title names the window to a screen reader.
    StudioTrayPopup(QWidget* content, const QString& title, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    // Shows the popup at the anchor: the icon's geometry when the tray reports one, else the pointer.
    void popUp(const QRect& iconGeometry, const QPoint& pointer);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    QWidget* content_;
    QRect iconGeometry_;
    QPoint pointer_;
};
