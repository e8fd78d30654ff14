#pragma once

#include "studio/ToolCatalog.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>

#include <functional>

class ToolHoverEasing;
class ToolHoverState;

// One row of the studio sidebar: the tool's symbol in an 18-pixel column and its title on one line. The
// selected row is filled and outlined in the accent with a white semibold title, whatever the pointer
// does; an unselected row under the pointer brightens and gets a faint white wash, easing over 0.12 s.
// The whole row is the click target; it has no tooltip.
class SidebarToolRow : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int symbolColumn = 18;
    static constexpr int symbolSize = 12;
    static constexpr int spacing = 8;
    static constexpr qreal horizontalPadding = 9;
    static constexpr qreal verticalPadding = 6.5;
    static constexpr qreal cornerRadius = 7.5;
    static constexpr int hoverMilliseconds = 120;

    SidebarToolRow(VedeRirurCore::ToolIdentifier tool, const QString& title, bool isSelected,
                   const QColor& accent, std::function<void()> action, QWidget* parent = nullptr);

    VedeRirurCore::ToolIdentifier tool() const { return tool_; }
    QString title() const { return text(); }
    void setTitle(const QString& title);
    bool isSelected() const { return isSelected_; }
    void setSelected(bool selected);
    QColor accent() const { return accent_; }
    ToolHoverState* hover() const;

    // The look as painted now; the hover part follows the eased hover progress (0 to 1).
    qreal hoverProgress() const;
    QColor symbolColor() const;
    QColor titleColor() const;
    QColor fillColor() const;
    QColor borderColor() const;
    QFont titleFont() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VedeRirurCore::ToolIdentifier tool_;
    bool isSelected_;
    QColor accent_;
    std::function<void()> action_;
    ToolHoverEasing* easing_;
};
