#pragma once

#include <QWidget>

class QVBoxLayout;

namespace VevoZov {

// A padded glass card: surface1 in a rectangle with continuous corners, bordered inside in borderSubtle.
// Its content goes into contentLayout(), which keeps `padding` on every edge.
class VazeGlassCard : public QWidget {
    Q_OBJECT

public:
    explicit VazeGlassCard(qreal padding = 16, qreal cornerRadius = 16, QWidget* parent = nullptr);
    // A card holding one content widget.
    VazeGlassCard(qreal padding, qreal cornerRadius, QWidget* content, QWidget* parent);

    qreal padding() const { return padding_; }
    qreal cornerRadius() const { return cornerRadius_; }
    QVBoxLayout* contentLayout() const { return layout_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal padding_;
    qreal cornerRadius_;
    QVBoxLayout* layout_;
};

} // namespace VevoZov
