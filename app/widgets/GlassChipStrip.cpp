#include "widgets/GlassChipStrip.h"

#include "widgets/GlassHorizontalStrip.h"

#include "design/VazeColors.h"
#include "design/VazeElidingLabel.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeSpacing.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int chipPaddingX = 9;
constexpr int chipPaddingY = 4;

QFont chipFont() {
    return VevoZov::VazeFonts::font(VevoZov::VazeTextStyle::statLabel);
}

// A capsule label: the text in the tint on the tint at 0.14.
class GlassChip final : public VevoZov::VazeElidingLabel {
public:
    GlassChip(const QColor& tint, QWidget* parent) : VazeElidingLabel(parent), tint_(tint) {
        setObjectName(QStringLiteral("chip"));
        setTextFormat(Qt::PlainText);
        setFont(chipFont());
        setContentsMargins(chipPaddingX, chipPaddingY, chipPaddingX, chipPaddingY);
        VevoZov::setTextColor(this, tint);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            QColor fill = tint_;
            fill.setAlphaF(0.14f);
            painter.fillPath(VevoZov::VazeGlassPainter::capsule(QRectF(rect())), fill);
        }
        VazeElidingLabel::paintEvent(event);
    }

private:
    QColor tint_;
};

} // namespace

GlassChipStrip::GlassChipStrip(const QColor& tint, QWidget* parent)
    : QScrollArea(parent), tint_(tint), row_(new QWidget), layout_(new QHBoxLayout(row_)) {
    setObjectName(QStringLiteral("chipStrip"));
    setFrameShape(QFrame::NoFrame);
    // Tab goes through what it holds, not to the area itself.
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    viewport()->setAutoFillBackground(false);
    row_->setObjectName(QStringLiteral("chipRow"));
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(VevoZov::VazeSpacing::controlGap);
    layout_->addStretch(1);
    setWidget(row_);
    // setWidget turns the row's background fill on, which makes Qt count the row as opaque and skip
    // repainting what lies under it; the row paints no background of its own, so it must not claim one
    // (with it, the previous page's pixels and earlier chips showed through).
    row_->setAutoFillBackground(false);
}

void GlassChipStrip::setChips(const QStringList& texts) {
    if (texts == texts_)
        return;
    texts_ = texts;
    // Read as one line, the chips in order.
    setAccessibleName(texts.join(QStringLiteral(", ")));
    while (pool_.size() < texts.size()) {
        auto* chip = new GlassChip(tint_, row_);
        layout_->insertWidget(static_cast<int>(pool_.size()), chip, 0, Qt::AlignVCenter);
        pool_.append(chip);
    }
    for (qsizetype i = 0; i < pool_.size(); ++i) {
        if (i < texts.size())
            pool_[i]->setText(texts[i]);
        pool_[i]->setVisible(i < texts.size());
    }
    keepStripItemsWithin(layout_, contentsRect().width());
    updateGeometry();
}

QList<QLabel*> GlassChipStrip::chipViews() const {
    return pool_.mid(0, texts_.size());
}

// As tall as a chip with or without chips, so the strip keeps its place while its chips change.
int GlassChipStrip::stripHeight() const {
    return QFontMetrics(chipFont()).height() + 2 * chipPaddingY;
}

QSize GlassChipStrip::sizeHint() const {
    return {row_->sizeHint().width(), std::max(stripHeight(), row_->sizeHint().height())};
}

QSize GlassChipStrip::minimumSizeHint() const {
    return {0, sizeHint().height()};
}

void GlassChipStrip::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    keepStripItemsWithin(layout_, contentsRect().width());
}

bool GlassChipStrip::viewportEvent(QEvent* event) {
    // The strip has no height to scroll: the wheel, either way, moves it sideways.
    if (event->type() == QEvent::Wheel) {
        const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
        QScrollBar* bar = horizontalScrollBar();
        bar->setValue(bar->value() - (delta.y() != 0 ? delta.y() : delta.x()) / 2);
        event->accept();
        return true;
    }
    return QScrollArea::viewportEvent(event);
}
