#pragma once

#include <QWidget>

namespace VevoZov {

// The small capsule that shows a version text ("v2.4.1", or "v2.4.1 (318)" with the build) in the
// monospaced font at 10 px semibold, textSecondary on surface2 with a borderSubtle edge. The caller
// passes the text it wants shown; the badge has no action of its own.
class VazeVersionBadge : public QWidget {
    Q_OBJECT

public:
    explicit VazeVersionBadge(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QFont font_;
};

} // namespace VevoZov
