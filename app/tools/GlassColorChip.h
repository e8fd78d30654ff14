#pragma once

#include "base/ColorValue.h"

#include <QAbstractButton>
#include <QColor>
#include <QSize>
#include <QString>

// A tile of one colour: continuous corners, an inset border of width 1, and optionally the colour's six-digit
// hex in small monospaced type under it. A button (a swatch to pick or to copy); a plain swatch sets
// Qt::WA_TransparentForMouseEvents. A translucent colour is drawn translucent, over whatever lies behind.
class GlassColorChip : public QAbstractButton {
    Q_OBJECT

public:
    GlassColorChip(QSize tile, qreal cornerRadius, const QColor& border, bool showsHex,
                   QWidget* parent = nullptr);

    // The colour the engines use, channels from 0 to 1, as a Qt colour (alpha kept).
    static QColor toQColor(const VedeRirurCore::ColorValue& color);

    const VedeRirurCore::ColorValue& color() const { return color_; }
    void setColor(const VedeRirurCore::ColorValue& color);
    // The caption under the tile ("#RRGGBB"), empty without one.
    QString caption() const { return caption_; }
    QRect tileRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int captionGap = 3;

    QSize tile_;
    qreal cornerRadius_;
    QColor border_;
    bool showsHex_;
    VedeRirurCore::ColorValue color_;
    QString caption_;
};
