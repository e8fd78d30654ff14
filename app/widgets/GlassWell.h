#pragma once

#include <QWidget>

// The black well behind code and values: continuous corners, black at an opacity, borderSubtle edge.
class GlassWell : public QWidget {
    Q_OBJECT

public:
    GlassWell(qreal cornerRadius, qreal blackOpacity, QWidget* parent = nullptr);

    // A well holding content one pixel inside its edge, at least minHeight tall.
    static GlassWell* around(QWidget* content, qreal cornerRadius, qreal blackOpacity, int minHeight,
                             QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal cornerRadius_;
    qreal blackOpacity_;
};
