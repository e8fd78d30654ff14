#pragma once

#include "chrome/VazeUnifiedTitlebarMetrics.h"

#include <QColor>
#include <QWidget>

class QHBoxLayout;

namespace VevoZov {

class VazeWindowDragArea;

// A header row in the title strip of a unified-titlebar window: its contents start clear of the window
// buttons (the window's leading clearance, kept current), and its empty parts drag the window and answer the
// double-click action.
class VazeUnifiedHeaderBar : public QWidget {
    Q_OBJECT

public:
    struct Options {
        double minHeight = VazeUnifiedTitlebarMetrics::standardHeight;
        double trailingPadding = 18;
        double verticalPadding = 8;
        QColor backgroundColor = Qt::transparent;
    };

    explicit VazeUnifiedHeaderBar(QWidget* parent = nullptr) : VazeUnifiedHeaderBar(Options{}, parent) {}
    explicit VazeUnifiedHeaderBar(const Options& options, QWidget* parent = nullptr);

    // The row the header's controls go into.
    QHBoxLayout* contentLayout() const { return layout_; }
    VazeWindowDragArea* dragArea() const { return dragArea_; }
    double leadingClearance() const { return leadingClearance_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyMetrics(const VazeUnifiedTitlebarMetrics& metrics);
    void applyMargins();

    Options options_;
    QHBoxLayout* layout_;
    VazeWindowDragArea* dragArea_;
    double leadingClearance_ = VazeUnifiedTitlebarMetrics{}.leadingClearance;
};

} // namespace VevoZov
