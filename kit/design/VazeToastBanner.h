#pragma once

#include <QMargins>
#include <QWidget>

class QLabel;

namespace VevoZov {

class VazeSymbolLabel;

// The capsule that shows one status line: a green check, or an amber triangle for an error, and the
// message as plain text, in white on black at 0.84 with a soft shadow. It has no timer: the view showing
// it decides when it goes. Its margins leave room for the shadow around the capsule. A message wider than
// its width limit is broken at word boundaries onto more lines, in a rounded rectangle with the one-line
// capsule's corners.
class VazeToastBanner : public QWidget {
    Q_OBJECT

public:
    explicit VazeToastBanner(const QString& message = {}, bool isError = false, QWidget* parent = nullptr);

    QString message() const;
    bool isError() const { return isError_; }
    void setMessage(const QString& message);
    void setError(bool isError);
    // The widest the banner (shadow included) may be; 0, the default, is no limit.
    void setWidthLimit(int width);
    // Whether the message is broken onto more lines than one.
    bool isWrapped() const { return wrapped_; }

    // The symbol shown for a kind of toast.
    static QString symbolFor(bool isError);
    // The capsule's rectangle inside the widget (the rest is room for the shadow).
    QRect capsuleRect() const;
    static QMargins shadowMargins();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitToLimit();
    void setReadMessage(const QString& message);

    bool isError_ = false;
    int widthLimit_ = 0;
    bool wrapped_ = false;
    qreal oneLineRadius_ = 0;
    VazeSymbolLabel* symbol_;
    QLabel* message_;
};

} // namespace VevoZov
