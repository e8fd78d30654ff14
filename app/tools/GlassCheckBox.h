#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QString>

// A checkbox-style toggle: a small glass box (accent fill and a check mark while on) before its label.
class GlassCheckBox : public QAbstractButton {
    Q_OBJECT

public:
    GlassCheckBox(const QString& text, const QFont& font, const QColor& textColor, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor textColor_;
};
