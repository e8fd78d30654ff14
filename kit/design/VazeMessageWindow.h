#pragma once

#include <QDialog>
#include <QString>

class QKeyEvent;
class QLabel;

namespace VevoZov {

class VazeButton;

// A small window of its own in the dialog style: a warning symbol, a heading, a line of detail and one
// button that closes it. For what the user must see where no other window of the application is, such as
// a launch that cannot go on. The texts are shown as plain text.
class VazeMessageWindow : public QDialog {
    Q_OBJECT

public:
    VazeMessageWindow(const QString& title, const QString& heading, const QString& detail,
                      const QString& buttonText, QWidget* parent = nullptr);

    QString heading() const;
    QString detail() const;
    VazeButton* button() const { return button_; }

protected:
    // Return, Enter, Space and Select press the one button, Escape closes, each at the release of a press
    // the window (or its button) received itself that was not an auto-repeat: a key already down when the
    // window appears, or pressed in another window, never closes it unread.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Runs that rule on a press or release of one of those keys; false for any other key.
    bool takeKey(QKeyEvent* event);

    int pressedKey_ = 0;
    // The last release of one of those keys, which a press of a repeat follows at the same time.
    int releasedKey_ = 0;
    quint64 releasedAt_ = 0;
    QLabel* heading_;
    QLabel* detail_;
    VazeButton* button_;
};

} // namespace VevoZov
