#include "widgets/GlassSegmentedPicker.h"

#include "design/VazeAccessible.h"
#include "design/VazeButton.h"
#include "design/VazeFonts.h"
#include "design/VazeGlassPainter.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeSpacing.h"

#include <QHBoxLayout>
#include <QResizeEvent>

#include <QPainter>
#include <algorithm>

using namespace VevoZov;

GlassSegmentedPicker::GlassSegmentedPicker(const QStringList& labels, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("segmentedPicker"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(VazeSpacing::xxs, VazeSpacing::xxs, VazeSpacing::xxs, VazeSpacing::xxs);
    row->setSpacing(VazeSpacing::xxs);
    for (int i = 0; i < labels.size(); ++i) {
        auto* segment = new VazeButton(labels[i], VazeGlassButtonStyle{false}, this);
        segment->setObjectName(QStringLiteral("segment%1").arg(i));
        vazeSetActiveMeaning(segment, VazeActiveMeaning::choice);
        segment->setLabelFont(VazeFonts::font(VazeTextStyle::bodyMedium));
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // A click takes the focus as well: the ring leaves the segment the keyboard was on.
        segment->setFocusPolicy(Qt::StrongFocus);
        connect(segment, &QAbstractButton::clicked, this, [this, i] {
            setCurrentIndex(i);
            Q_EMIT activated(i);
        });
        row->addWidget(segment, 1);
        segments_.append(segment);
    }
}

void GlassSegmentedPicker::setCurrentIndex(int index) {
    current_ = index >= 0 && index < count() ? index : -1;
    for (int i = 0; i < count(); ++i)
        segments_[i]->setActive(i == current_);
}

void GlassSegmentedPicker::setLabels(const QStringList& labels) {
    for (int i = 0; i < count() && i < labels.size(); ++i)
        segments_[i]->setText(labels[i]);
    fitSegments();
}

QSize GlassSegmentedPicker::minimumSizeHint() const {
    // The segments' own least widths, not the whole labels fitSegments() may hold them to.
    const QMargins margins = layout()->contentsMargins();
    int width = margins.left() + margins.right() + layout()->spacing() * std::max(0, count() - 1);
    for (const VazeButton* segment : segments_)
        width += segment->minimumSizeHint().width();
    return {width, QWidget::minimumSizeHint().height()};
}

void GlassSegmentedPicker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitSegments();
}

void GlassSegmentedPicker::fitSegments() {
    // Where every label fits whole, each segment keeps its whole label as its least width, so the segments
    // share the room above their labels; in a narrower place they give way alike and cut their labels.
    const QMargins margins = layout()->contentsMargins();
    int whole = margins.left() + margins.right() + layout()->spacing() * std::max(0, count() - 1);
    for (const VazeButton* segment : segments_)
        whole += segment->sizeHint().width();
    const bool fits = width() >= whole;
    for (VazeButton* segment : segments_)
        segment->setMinimumWidth(fits ? segment->sizeHint().width() : 0);
}

void GlassSegmentedPicker::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    VazeGlassPainter::paintShape(painter, QRectF(rect()), 9, VazeGlassTokens::wellPicker(),
                                 VazeGlassTokens::borderSubtle());
}
