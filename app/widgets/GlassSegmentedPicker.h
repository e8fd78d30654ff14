#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

namespace VevoZov {
class VazeButton;
} // namespace VevoZov

// A segmented picker: mutually exclusive segments (glass buttons, the selected one active) in one glass
// capsule. activated() reports the user's clicks only; setCurrentIndex() does not emit it.
class GlassSegmentedPicker : public QWidget {
    Q_OBJECT

public:
    explicit GlassSegmentedPicker(const QStringList& labels, QWidget* parent = nullptr);

    int currentIndex() const { return current_; }
    // -1 selects no segment.
    void setCurrentIndex(int index);
    // Relabels the segments in place; the count stays.
    void setLabels(const QStringList& labels);
    VevoZov::VazeButton* segment(int index) const { return segments_.at(index); }
    int count() const { return static_cast<int>(segments_.size()); }

    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void activated(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitSegments();

    QList<VevoZov::VazeButton*> segments_;
    int current_ = -1;
};
