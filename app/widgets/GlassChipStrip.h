#pragma once

#include <QColor>
#include <QList>
#include <QScrollArea>
#include <QStringList>

class QHBoxLayout;
class QLabel;

// One row of capsule chips in a tint (its text on the tint at a low opacity) that scrolls sideways with
// the wheel when it is wider than its place; no scroll bars. The chips are kept and relabelled, never
// rebuilt per change.
class GlassChipStrip : public QScrollArea {
    Q_OBJECT

public:
    explicit GlassChipStrip(const QColor& tint, QWidget* parent = nullptr);

    // One chip per text, in order.
    void setChips(const QStringList& texts);
    QStringList chips() const { return texts_; }
    // The chip labels shown now.
    QList<QLabel*> chipViews() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int stripHeight() const;

    QColor tint_;
    QWidget* row_;
    QHBoxLayout* layout_;
    QList<QLabel*> pool_;
    QStringList texts_;
};
