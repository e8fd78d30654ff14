#pragma once

#include "design/VazeProductPalette.h"

#include <QColor>
#include <QPointer>
#include <QSize>
#include <QWidget>

namespace VevoZov {

// A sheet shown inside its window, not as a window of its own: a child of the host that covers it with a
// dimmed scrim and holds the content in a glass panel in its middle. The panel is as wide as asked and as
// tall as asked where the host leaves room (the scrim keeps a margin round it). While shown it takes the
// clicks meant for the host, keeps the keyboard focus inside (Tab goes round the panel's controls), and
// Escape asks for it to be dismissed. Its direction is the host's: right to left in a mirrored window.
class VazeWindowSheet : public QWidget {
    Q_OBJECT

public:
    // The scrim's dimming and the gap it keeps round the panel.
    static inline const QColor scrimColor{0, 0, 0, 110};
    static constexpr int margin = 36;
    static constexpr qreal cornerRadius = 14;

    // The content is put in the panel, over the palette's ground; the sheet starts hidden.
    VazeWindowSheet(QWidget* content, QSize preferredSize, VazeProductPalette palette, QWidget* host);
    ~VazeWindowSheet() override;

    QWidget* content() const { return content_; }
    QWidget* panel() const { return panel_; }

    // Covers the host, shows the panel and moves the focus into it; the focus goes back where it was on
    // hiding.
    void present();

Q_SIGNALS:
    // Escape was pressed in the sheet.
    void dismissRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void layOut();
    void focusFirst();

    QSize preferredSize_;
    VazeProductPalette palette_;
    QWidget* panel_;
    QWidget* content_;
    QPointer<QWidget> focusBefore_;
};

} // namespace VevoZov
