#pragma once

#include <QMenu>

namespace VevoZov {

// A drop-down menu drawn in the glass look: a rounded dark glass panel with a subtle border, rows in the
// system font with the selected row on surface3, checked rows marked with the "checkmark" symbol on the
// leading side and dividers as hairlines. Keyboard, scrolling and hit-testing stay QMenu's own. Mirrors
// with the layout direction.
class VazeGlassMenu : public QMenu {
    Q_OBJECT

public:
    explicit VazeGlassMenu(QWidget* parent = nullptr);

    // The panel's corner radius.
    static constexpr qreal kPanelRadius = 10;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Where no compositing manager shows transparent pixels, the window itself is cut to the panel's
    // rounded shape, so its corners are not drawn black.
    void updateShape();

    bool shaped_ = false;
};

} // namespace VevoZov
