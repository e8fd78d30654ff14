#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class QLabel;

// The preview of a QR code: the code scaled without smoothing (hard module edges) to fit 220 × 220, on a
// white card with rounded corners and 12 px of padding; without a code, a dark rounded placeholder of the
// same outer size with a muted text over it.
class GlassQRPreview : public QWidget {
    Q_OBJECT

public:
    static constexpr int codeSide = 220;
    static constexpr int padding = 12;
    static constexpr int side = codeSide + 2 * padding;

    explicit GlassQRPreview(QWidget* parent = nullptr);

    // A null image shows the placeholder.
    void setImage(const QImage& image);
    const QImage& image() const { return image_; }
    bool hasImage() const { return !image_.isNull(); }
    void setPlaceholderText(const QString& text);
    QLabel* placeholderLabel() const { return placeholder_; }
    // Where the code is drawn, in the widget's coordinates.
    QRect codeRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    // The image at the device size it was last drawn at; made again when that size changes.
    QImage scaled_;
    QLabel* placeholder_;
};
