#pragma once

#include "design/VazeButton.h"

// The popover's main action in the primary style, filling its width: a wand symbol, the title, and the
// shortcut reminder at the trailing edge. A single-line title (the detected kind) comes first: where it and
// the reminder do not both fit, the reminder gives way, and only a title wider than the whole button is cut
// short with an ellipsis. Otherwise the title wraps.
class PopoverPasteDetectButton : public VevoZov::VazeButton {
    Q_OBJECT

public:
    static constexpr qreal spacing = 7;
    static constexpr qreal symbolSize = 12;
    static constexpr qreal hintOpacity = 0.6;
    // The clear room between the title and the reminder.
    static constexpr qreal shortcutGap = 12;

    PopoverPasteDetectButton(const QString& shortcut, QWidget* parent = nullptr);

    QString title() const { return title_; }
    bool isSingleLine() const { return singleLine_; }
    void setTitle(const QString& title, bool singleLine);
    QString shortcut() const { return shortcut_; }
    // The title as drawn at the current width: elided on one line, or the whole text.
    QString shownTitle() const;
    // The space the title gets at a width.
    qreal titleWidth(int buttonWidth) const;
    // The reminder as drawn at the current width, or empty where it gave way to the title.
    QString shownShortcut() const;
    bool showsShortcut(int buttonWidth) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return !singleLine_; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal titleHeight(qreal width) const;

    QString title_;
    bool singleLine_ = false;
    QString shortcut_;
};
