#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>

#include <optional>

class QVariantAnimation;

namespace VevoZov {

// The light pill of a view's main action: semibold 13 px label in black over white at 0.96, 0.82 and
// scaled to 0.98 while pressed, easing out over 0.12 s.
struct VazePrimaryButtonStyle {};

// The translucent button: surface2 with a borderSubtle edge, or surface3 with borderStrong when active;
// drawn at opacity 0.78 while pressed, without scaling or animation.
struct VazeGlassButtonStyle {
    bool isActive = false;
};

// A push button drawn in one of the two styles, with an optional symbol before its one-line label.
// Disabled, either style is drawn at reduced opacity.
class VazeButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive WRITE setActive)

public:
    VazeButton(const QString& text, VazePrimaryButtonStyle style, QWidget* parent = nullptr);
    VazeButton(const QString& text, VazeGlassButtonStyle style, QWidget* parent = nullptr);
    ~VazeButton() override;

    // The primary style's label ink, label font and padding, for buttons that draw a label of their own.
    static const QColor& primaryInk();
    static QFont primaryLabelFont();
    static constexpr qreal primaryPaddingX = 14;
    static constexpr qreal primaryPaddingY = 7;

    void setButtonStyle(VazePrimaryButtonStyle style);
    void setButtonStyle(VazeGlassButtonStyle style);
    bool isPrimary() const { return primary_; }
    // Glass style only: the selected look.
    bool isActive() const { return active_; }
    void setActive(bool active);

    // A symbol name of the icon table, shown before the text (or alone when there is no text).
    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    // The colour of the symbol alone (a label's own foreground style); invalid means the style's ink.
    QColor symbolColor() const { return symbolColor_; }
    void setSymbolColor(const QColor& color);
    // Replaces the style's label font (a view may set a smaller caption font, as a label's own font wins).
    void setLabelFont(const QFont& font);

    // 0 at rest, 1 fully pressed; the primary style eases between them.
    qreal pressProgress() const { return progress_; }
    // The primary style's current scale (1 to 0.98); always 1 for the glass style.
    qreal currentScale() const;
    // The current fill of the button's shape.
    QColor currentFill() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void init();
    QFont labelFont() const;
    QSizeF labelSize() const;
    void followPressedState();

    bool primary_ = false;
    bool active_ = false;
    QString symbol_;
    QColor symbolColor_;
    std::optional<QFont> labelFont_;
    qreal progress_ = 0;
    bool animatingDown_ = false;
    QVariantAnimation* animation_ = nullptr;
};

} // namespace VevoZov
