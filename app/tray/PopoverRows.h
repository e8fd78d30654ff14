#pragma once

#include "base/ColorValue.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QString>

#include <functional>
#include <optional>

class ToolHoverEasing;
class ToolHoverState;

// The rows and buttons of the menu-bar popover. Each is a flat button that draws its own hover look,
// easing over 0.12 s; a click anywhere on its hit area calls its action once. Texts arrive resolved.
class PopoverRowButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int hoverMilliseconds = 120;

    ToolHoverState* hover() const;
    // 0 at rest, 1 under the pointer, eased in between.
    qreal hoverProgress() const;
    QString title() const { return text(); }
    // Relabels the row in place (its accessible name too).
    void setTitle(const QString& title);

protected:
    PopoverRowButton(std::function<void()> action, QWidget* parent);
    // From the value at rest to the value under the pointer, at the current progress.
    qreal eased(qreal rest, qreal hovered) const { return rest + (hovered - rest) * hoverProgress(); }
    QColor eased(const QColor& rest, const QColor& hovered) const;

private:
    std::function<void()> action_;
    ToolHoverEasing* easing_;
};

// A symbol, a one-line title and a shortcut reminder on a faint white plate.
class PopoverActionRow : public PopoverRowButton {
    Q_OBJECT

public:
    PopoverActionRow(const QString& icon, const QColor& iconColor, const QString& title,
                     const QString& shortcut, std::function<void()> action, QWidget* parent = nullptr);

    QString icon() const { return icon_; }
    QString shortcut() const { return shortcut_; }

    QColor titleColor() const;
    QColor fillColor() const;
    // Whether the chord shows beside the whole title at the current width; it gives way where it does not.
    bool showsShortcut() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    QColor iconColor_;
    QString shortcut_;
};

// A tool's symbol in the accent and its title; a chevron fades in under the pointer in space that is always
// kept for it.
class PopoverToolRow : public PopoverRowButton {
    Q_OBJECT

public:
    PopoverToolRow(const QString& icon, const QString& title, const QColor& accent,
                   std::function<void()> action, QWidget* parent = nullptr);

    QString icon() const { return icon_; }

    QColor iconColor() const;
    QColor titleColor() const;
    QFont titleFont() const;
    QColor fillColor() const;
    qreal chevronOpacity() const;
    // Where the chevron is drawn, hovered or not.
    QRectF chevronRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString icon_;
    QColor accent_;
};

// One recent colour: a rounded tile of the colour with a hairline border, which brightens and grows a little
// under the pointer. Its tooltip is the colour's hex.
class PopoverSwatchChip : public PopoverRowButton {
    Q_OBJECT

public:
    static constexpr qreal tileWidth = 26;
    static constexpr qreal tileHeight = 22;
    static constexpr qreal hoverScale = 1.08;

    PopoverSwatchChip(const VedeRirurCore::ColorValue& swatch, std::function<void()> action,
                      QWidget* parent = nullptr);

    const VedeRirurCore::ColorValue& swatch() const { return swatch_; }
    QString hex() const;
    void setSwatch(const VedeRirurCore::ColorValue& swatch);

    QColor fillColor() const;
    QColor borderColor() const;
    qreal scale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    // Only the tile counts, not the margin kept for the hover growth.
    bool hitButton(const QPoint& pos) const override;

private:
    QRectF tileRect() const;

    VedeRirurCore::ColorValue swatch_;
};

// A small text button with an optional leading symbol; it turns white on a faint plate under the pointer.
class PopoverFooterButton : public PopoverRowButton {
    Q_OBJECT

public:
    PopoverFooterButton(const QString& title, const std::optional<QString>& icon, const QColor& foreground,
                        std::function<void()> action, QWidget* parent = nullptr);

    const std::optional<QString>& icon() const { return icon_; }

    QColor contentColor() const;
    QColor fillColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> icon_;
    QColor foreground_;
};
