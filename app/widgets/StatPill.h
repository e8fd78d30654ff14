#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

// A capsule with a caption and a tinted figure.
class StatPill : public QWidget {
    Q_OBJECT

public:
    StatPill(const QString& label, const QString& value, const QColor& tint, QWidget* parent = nullptr);

    void setValue(const QString& value);
    // Relabels the caption, and recolours the figure, in place.
    void setLabel(const QString& label);
    void setTint(const QColor& tint);
    QLabel* labelView() const { return label_; }
    QLabel* valueView() const { return value_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
    QLabel* value_;
};
