#pragma once

#include <QAbstractButton>
#include <QRectF>
#include <QWidget>

#include <array>
#include <vector>

namespace VevoZov {

enum class VazeWindowButtonKind {
    close,
    minimize,
    maximize
};

// One round window button; it shows its glyph while the pointer is over the button row or one of the row
// has the keyboard focus. Tab reaches it.
class VazeWindowButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int diameter = 12;

    VazeWindowButton(VazeWindowButtonKind kind, QWidget* parent);

    VazeWindowButtonKind kind() const { return kind_; }
    QSize sizeHint() const override { return {diameter, diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    VazeWindowButtonKind kind_;
};

// The kit-drawn close, minimise and maximise/restore buttons of a frameless window, at its leading edge: the
// left, or the right in a right-to-left window, with close outermost.
class VazeWindowButtons : public QWidget {
    Q_OBJECT

public:
    // The close button's left edge and the step from one button to the next, in the window.
    static constexpr int leadingInset = 20;
    static constexpr int spacing = 8;

    // Becomes a child of the window, in no layout, above the content.
    explicit VazeWindowButtons(QWidget* window);

    VazeWindowButton* button(VazeWindowButtonKind kind) const;
    // Places the row at the window's leading edge with the buttons' centres at this height from its top.
    void placeAt(double centerY);
    // The frames of the shown buttons in window coordinates, close first.
    std::vector<QRectF> buttonFrames() const;
    bool isHovered() const { return hovered_; }
    // Texts follow the current language.
    void retranslate();
    // The window's activation and state change every button's look.
    void repaintButtons();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);
    // Close first from the leading edge of the row.
    void arrangeButtons();

    std::array<VazeWindowButton*, 3> buttons_{};
    bool hovered_ = false;
};

} // namespace VevoZov
