#pragma once

#include <QString>
#include <QWidget>

class QLabel;

namespace VevoZov {
class VazeButton;
}

// A label and a pair of glass step buttons (− and +) over an integer range. The buttons stop at the
// ends (the one that would leave the range is disabled). stepped() reports the user's steps only;
// setValue() does not emit it.
class GlassStepper : public QWidget {
    Q_OBJECT

public:
    GlassStepper(int minimum, int maximum, QWidget* parent = nullptr);

    int value() const { return value_; }
    // Clamped to the range.
    void setValue(int value);
    // The label, which shows the value, is also both buttons' accessible description.
    void setLabel(const QString& label);
    // The buttons' accessible names, which say which value they change ("Decrease Count").
    void setButtonNames(const QString& decrease, const QString& increase);

    QLabel* labelView() const { return label_; }
    VevoZov::VazeButton* decrementButton() const { return decrement_; }
    VevoZov::VazeButton* incrementButton() const { return increment_; }

Q_SIGNALS:
    void stepped(int value);

private:
    void step(int by);

    int minimum_;
    int maximum_;
    int value_;
    QLabel* label_;
    VevoZov::VazeButton* decrement_;
    VevoZov::VazeButton* increment_;
};
