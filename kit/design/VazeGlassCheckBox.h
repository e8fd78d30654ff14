#pragma once

#include <QCheckBox>
#include <QColor>

namespace VevoZov {

// A checkbox in the glass look: a 14-pixel box with continuous corners, a surface2 fill bordered in
// borderStrong when off, the accent with a white check when on, and the label after it in the given font
// and colour. Behaves as a QCheckBox (click, Space, toggled). An unavailable box is drawn faded and reads as
// unavailable, yet keeps its place in the Tab order: a click or Space leaves it as it is and only emits
// clicked, so its owner can say why.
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
    bool isUnavailable() const { return unavailable_; }
    void setUnavailable(bool unavailable);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
    void nextCheckState() override;

private:
    bool unavailable_ = false;
    QColor accent_;
    QColor textColor_;
};

} // namespace VevoZov
