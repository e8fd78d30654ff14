#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>

#include <functional>
#include <optional>

class ToolHoverEasing;
class ToolHoverState;

// The Paste & Detect pill of the studio header: a wand, the title, the suggestion's badge and the shortcut
// reminder. While a clipboard suggestion exists it is tinted in the accent with a thin accent edge;
// otherwise it is a plain light pill. Hover strengthens either look, easing over 0.14 s. The whole rounded
// pill, its margins included, is the click target.
class PasteAndDetectHeaderButton : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr qreal spacing = 7;
    static constexpr qreal symbolSize = 11.5;
    static constexpr qreal paddingX = 11;
    static constexpr qreal paddingY = 6;
    static constexpr qreal cornerRadius = 8;
    static constexpr qreal badgePaddingX = 6;
    static constexpr qreal badgePaddingY = 1.5;
    static constexpr int hoverMilliseconds = 140;

    PasteAndDetectHeaderButton(const QString& shortcut, const QColor& accent, std::function<void()> action,
                               QWidget* parent = nullptr);

    // The inputs the header passes at each refresh: only the presence of a suggestion is read here.
    void setContent(bool hasSuggestion, const QString& title, const std::optional<QString>& detectedBadge,
                    const QString& helpText);

    bool hasSuggestion() const { return hasSuggestion_; }
    QString title() const { return text(); }
    const std::optional<QString>& detectedBadge() const { return badge_; }
    QString shortcut() const { return shortcut_; }
    QColor accent() const { return accent_; }
    ToolHoverState* hover() const;

    // The look as painted now; the hover part follows the eased hover progress (0 to 1).
    qreal hoverProgress() const;
    QColor fillColor() const;
    // Transparent without a suggestion.
    QColor borderColor() const;
    QColor symbolColor() const;
    QColor titleColor() const;
    QColor hintColor() const;
    // The badge's capsule inside the pill; empty when no badge is shown.
    QRectF badgeRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    struct Layout {
        QRectF symbol;
        QRectF title;
        QRectF badge;
        QRectF hint;
    };
    Layout layoutIn(const QRectF& bounds) const;
    // The same on the button's side: mirrored within the bounds right to left.
    Layout placedIn(const QRectF& bounds) const;

    QString shortcut_;
    QColor accent_;
    std::function<void()> action_;
    ToolHoverEasing* easing_;
    bool hasSuggestion_ = false;
    std::optional<QString> badge_;
};
