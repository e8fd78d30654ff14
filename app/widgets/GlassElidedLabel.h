#pragma once

#include <QLabel>
#include <QString>

class QFontMetrics;

// A one-line label that elides its text in the middle at its current width, looking only at a bounded
// head and tail of the text.
class GlassElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit GlassElidedLabel(const QString& text = {}, QWidget* parent = nullptr);

    QString fullText() const { return fullText_; }
    void setFullText(const QString& text);
    // Shows the whole text, wrapped (at any character when a word is too long), instead of eliding it.
    void setWrapsWhole(bool wraps);
    bool wrapsWhole() const { return wraps_; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    // The text elided in the middle to fit width, measuring at most a bounded head and tail.
    static QString elideMiddle(const QString& text, const QFontMetrics& metrics, int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void reElide();

    QString fullText_;
    bool wraps_ = false;
};
