#pragma once

#include <QColor>
#include <QWidget>

// The black well behind code and values: continuous corners, one of the well tokens, borderSubtle edge.
class GlassWell : public QWidget {
    Q_OBJECT

public:
    GlassWell(qreal cornerRadius, const QColor& fill, QWidget* parent = nullptr);

    // A well holding content one pixel inside its edge, at least minHeight tall.
    static GlassWell* around(QWidget* content, qreal cornerRadius, const QColor& fill, int minHeight,
                             QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal cornerRadius_;
    QColor fill_;
};
