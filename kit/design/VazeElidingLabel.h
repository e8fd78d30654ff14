#pragma once

#include <QLabel>

namespace VevoZov {

// A plain-text label that may be laid out narrower than its one-line text: it then shows the text cut with an
// ellipsis at the end and the whole text as its tooltip. With word wrap on it wraps within its place, as a
// QLabel does; at its full width it paints exactly as a QLabel.
class VazeElidingLabel : public QLabel {
    Q_OBJECT

public:
    explicit VazeElidingLabel(QWidget* parent = nullptr);
    explicit VazeElidingLabel(const QString& text, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace VevoZov
