#pragma once

#include <QMargins>
#include <QWidget>

class QLabel;

namespace VevoZov {

class VazeSymbolLabel;

// The capsule that shows one status line: a green check, or an amber triangle for an error, and the
// message as plain text, in white on black at 0.84 with a soft shadow. It has no timer: the view showing
// it decides when it goes. Its margins leave room for the shadow around the capsule.
class VazeToastBanner : public QWidget {
    Q_OBJECT

public:
    explicit VazeToastBanner(const QString& message = {}, bool isError = false, QWidget* parent = nullptr);

    QString message() const;
    bool isError() const { return isError_; }
    void setMessage(const QString& message);
    void setError(bool isError);

    // The symbol shown for a kind of toast.
    static QString symbolFor(bool isError);
    // The capsule's rectangle inside the widget (the rest is room for the shadow).
    QRect capsuleRect() const;
    static QMargins shadowMargins();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isError_ = false;
    VazeSymbolLabel* symbol_;
    QLabel* message_;
};

} // namespace VevoZov
