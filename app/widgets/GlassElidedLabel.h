#pragma once

#include "design/VazeGlassTextMenu.h"

#include <QLabel>
#include <QString>

class QFontMetrics;

// A one-line label that elides its text in the middle at its current width, looking only at a bounded
// head and tail of the text. A copy of a selection that reaches the "…" is the whole text.
class GlassElidedLabel : public QLabel, public VevoZov::VazeLabelValue {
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
    void valueOf(qsizetype start, qsizetype length,
                 const std::function<void(const QString&)>& copied) const override;

    // The text elided in the middle to fit width, measuring at most a bounded head and tail.
    static QString elideMiddle(const QString& text, const QFontMetrics& metrics, int width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void reElide();

    QString fullText_;
    bool wraps_ = false;
    // Where the shown text has the "…" that stands for the rest, or -1 when it shows the whole text.
    qsizetype cutAt_ = -1;
};
