#pragma once

#include <QColor>
#include <QWidget>

namespace VevoZov {

// One symbol of the icon table, drawn at a pixel size in one colour; it takes no clicks of its own.
class VazeSymbolLabel : public QWidget {
    Q_OBJECT

public:
    explicit VazeSymbolLabel(const QString& symbol = {}, int pixelSize = 14, const QColor& color = Qt::white,
                             QWidget* parent = nullptr);

    QString symbol() const { return symbol_; }
    QColor color() const { return color_; }
    int pixelSize() const { return pixelSize_; }
    void setSymbol(const QString& symbol);
    void setColor(const QColor& color);
    void setPixelSize(int pixelSize);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    int pixelSize_;
    QColor color_;
};

} // namespace VevoZov
