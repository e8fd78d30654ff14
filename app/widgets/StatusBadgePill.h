#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

namespace VevoZov {
class VazeSymbolLabel;
} // namespace VevoZov

// A capsule with a success or failure symbol and a text, all in the success or danger colour.
class StatusBadgePill : public QWidget {
    Q_OBJECT

public:
    StatusBadgePill(const QString& text, bool isSuccess, QWidget* parent = nullptr);

    bool isSuccess() const { return isSuccess_; }
    void setStatus(const QString& text, bool isSuccess);
    // The colour of symbol, text, fill and border.
    QColor statusColor() const;
    VevoZov::VazeSymbolLabel* symbolView() const { return symbol_; }
    QLabel* textView() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyStatus();

    bool isSuccess_;
    VevoZov::VazeSymbolLabel* symbol_;
    QLabel* text_;
};
