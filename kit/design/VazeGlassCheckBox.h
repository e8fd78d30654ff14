#pragma once

#include <QCheckBox>
#include <QColor>

namespace VevoZov {

// A checkbox in the glass look: a 14-pixel box with continuous corners, a surface2 fill bordered in
// borderStrong when off, the accent with a white check when on, and the label after it in the given font
// and colour. Behaves as a QCheckBox (click, Space, toggled).
class VazeGlassCheckBox : public QCheckBox {
    Q_OBJECT

public:
    static constexpr int boxSide = 14;
    static constexpr int labelGap = 6;

    explicit VazeGlassCheckBox(const QString& text = {}, QWidget* parent = nullptr);

    QColor accent() const { return accent_; }
    void setAccent(const QColor& accent);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    // The box's rectangle inside the widget.
    QRectF boxRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    QColor accent_;
    QColor textColor_;
};

} // namespace VevoZov
