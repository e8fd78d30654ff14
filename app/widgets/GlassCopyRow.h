#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class GlassElidedLabel;
class QLabel;

namespace VevoZov {
class VazeButton;
} // namespace VevoZov

// Label, value elided in the middle, copy button; the closure holds the whole value.
class GlassCopyRow : public QWidget {
    Q_OBJECT

public:
    static constexpr int labelWidth = 116;

    GlassCopyRow(const QString& label, const QString& value, std::function<void()> onCopy,
                 QWidget* parent = nullptr);

    // Relabels the row in place (elided at the label's width).
    void setLabel(const QString& label);
    QLabel* labelView() const { return label_; }
    GlassElidedLabel* valueView() const { return value_; }
    VevoZov::VazeButton* copyButton() const { return copyButton_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* label_;
    GlassElidedLabel* value_;
    VevoZov::VazeButton* copyButton_;
};
