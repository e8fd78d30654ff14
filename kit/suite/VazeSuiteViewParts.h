#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QLayout>
#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

// The pieces the suite views are built from: their fixed colours, a plain-text line, a capsule (badge, chip,
// pill), a gauge bar, an adaptive grid and an activity indicator. Every text and size is worked out when an
// input changes or the widget is resized; painting only draws what was worked out.
namespace VevoZov {

namespace VazeSuiteColors {
// sRGB (169, 139, 255): the memory application's violet.
const QColor& violet();
// (56, 232, 255).
const QColor& cyan();
// (255, 107, 129): the process killer's pink.
const QColor& pink();
// (71, 230, 193).
const QColor& teal();
// The colour at an opacity (its own alpha multiplied).
QColor faded(const QColor& color, qreal opacity);
} // namespace VazeSuiteColors

// Text from a record or a peer, always as plain text, on one line (or up to `maxLines`, the last one cut
// with an ellipsis), cut where the width runs out in the chosen place, optionally shrunk first down to a
// minimum scale.
class VazeSuiteTextLine : public QWidget {
    Q_OBJECT

public:
    explicit VazeSuiteTextLine(const QFont& font = QFont(), const QColor& color = Qt::white,
                               QWidget* parent = nullptr);

    QString text() const { return text_; }
    void setText(const QString& text);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    void setTextFont(const QFont& font);
    void setElideMode(Qt::TextElideMode mode);
    // Down to this share of the font size before cutting (1: never shrink).
    void setMinimumScale(qreal scale);
    void setMaxLines(int lines);
    // The lines drawn at the current width.
    QStringList shownLines() const { return shown_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return maxLines_ > 1; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList linesFor(int width, QFont* fitted) const;
    void relayout();

    QString text_;
    QFont font_;
    QFont shownFont_;
    QColor color_;
    Qt::TextElideMode elide_ = Qt::ElideRight;
    qreal minimumScale_ = 1;
    int maxLines_ = 1;
    QStringList shown_;
};

// A capsule holding an optional dot, an optional symbol and a one-line text, centred; filled and bordered
// inside at given colours. As a button it is a chip or a pill; as a badge it takes no clicks.
class VazeSuiteCapsule : public QAbstractButton {
    Q_OBJECT

public:
    struct Style {
        QFont font;
        // Pixel size of the symbol; 0 leaves room for none.
        int symbolSize = 0;
        qreal paddingX = 8;
        qreal paddingY = 3;
        qreal spacing = 5;
        // Diameter of a dot before everything else; 0 for none.
        qreal dotSize = 0;
        // Radius of the rounded shape; a negative radius is a capsule.
        qreal radius = -1;
    };
    struct Colors {
        QColor fill;
        // Invalid or transparent: no border.
        QColor border;
        // Text, symbol and dot.
        QColor ink;
    };

    explicit VazeSuiteCapsule(QWidget* parent = nullptr);
    explicit VazeSuiteCapsule(const Style& style, QWidget* parent = nullptr);

    // Badges take no clicks and no focus.
    void setBadge(bool badge);
    void setStyle(const Style& style);
    void setColors(const Colors& colors);
    const Colors& colors() const { return colors_; }
    QString symbol() const { return symbol_; }
    void setSymbol(const QString& symbol);
    // The text, drawn as plain text. Kept apart from the button's text, which would turn an "&" into a
    // keyboard shortcut ("Thermals & Fan" answering Alt+Space).
    void setLabel(const QString& text);
    QString label() const { return label_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style style_;
    Colors colors_;
    QString symbol_;
    QString label_;
};

// A bar of rounded ends: a track, and over it from the leading edge a filled part drawn in a gradient.
class VazeSuiteGaugeBar : public QWidget {
    Q_OBJECT

public:
    enum class Rule {
        // The fraction held within 0...1, never narrower than 4: a gauge always shows where it starts.
        stub,
        // Above 0, never narrower than 6 (and never wider than the bar); 0 or below, or not finite, none.
        proportional,
    };

    VazeSuiteGaugeBar(Rule rule, qreal height, const QColor& track, QWidget* parent = nullptr);

    static qreal fillWidth(Rule rule, double fraction, qreal width);

    void setFraction(double fraction);
    void setThickness(qreal height);
    // The gradient from the leading to the trailing end of the filled part.
    void setFillColors(const QColor& leading, const QColor& trailing);
    qreal shownFillWidth() const { return fill_; }
    QColor leadingColor() const { return leading_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Rule rule_;
    qreal height_;
    QColor track_;
    QColor leading_;
    QColor trailing_;
    double fraction_ = 0;
    qreal fill_ = 0;
};

// A grid of as many equal columns of at least `minimumWidth` (or the widest item's ideal width, when
// wider) as the width holds (one at least), filled row by row; each row as high as its highest item.
class VazeSuiteAdaptiveGrid : public QLayout {
    Q_OBJECT

public:
    VazeSuiteAdaptiveGrid(qreal minimumWidth, qreal spacing, qreal rowSpacing, QWidget* parent = nullptr);
    ~VazeSuiteAdaptiveGrid() override;

    // The number of columns for a width.
    int columnsFor(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;
    QList<QLayoutItem*> visibleItems() const;

    QList<QLayoutItem*> items_;
    qreal minimumWidth_;
    qreal spacing_;
    qreal rowSpacing_;
};

// A small indeterminate activity indicator: twelve ticks fading round a circle, turning while shown.
class VazeSuiteActivityIndicator : public QWidget {
    Q_OBJECT

public:
    explicit VazeSuiteActivityIndicator(int size, const QColor& color, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {size_, size_}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int size_;
    QColor color_;
    int phase_ = 0;
    QTimer timer_;
};

} // namespace VevoZov
