#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QLabel;
class QScrollArea;

namespace VevoZov {
class VazeBrandMark;
class VazeGlassCard;
} // namespace VevoZov

// The small pieces the kit's feedback and version sheets are built from.
namespace VevoZov::VazeSheetParts {

// The design's text styles, in logical pixels.
QFont headlineFont();
QFont calloutFont(QFont::Weight weight = QFont::Normal);
QFont captionFont(QFont::Weight weight = QFont::Normal);
QFont caption2Font();
QFont caption2MonoFont(QFont::Weight weight = QFont::Normal);

// A label that never reads its text as rich text (texts of packs, logs, servers and users).
QLabel* plainLabel(const QString& text, const QFont& font, const QColor& color, const QString& objectName,
                   QWidget* parent);
// The same, wrapping, taking whatever width its row leaves it.
QLabel* wrappingLabel(const QString& text, const QFont& font, const QColor& color, const QString& objectName,
                      QWidget* parent);
// A wrapping label whose words, where one does not fit the line (a URL, a path, a token), break anywhere
// rather than run past its edge; selectable, so the text copies as it stands.
QLabel* wrapAnywhereLabel(const QString& text, const QFont& font, const QColor& color,
                          const QString& objectName, QWidget* parent);
// A symbol before a wrapping title, the way a titled label reads; the title is the label `objectName`.
QWidget* symbolTitle(const QString& symbol, const QString& title, const QFont& font, const QColor& color,
                     const QString& objectName, QWidget* parent);
// A glass card of the sheets' corner radius (14), its stack `spacing` apart.
VazeGlassCard* glassCard(qreal padding, const QString& objectName, int spacing, QWidget* parent);
// The header's mark: the application's emblem, else the running application's.
VazeBrandMark* appBrandMark(const QString& appName, qreal size, const QString& objectName, QWidget* parent);
// A vertical scroll area whose content shows the ground behind it, with the thin glass scroll bar.
QScrollArea* glassScrollArea(const QString& objectName, QWidget* parent);

// A rounded rectangle of one fill (and an optional inside border) behind its children.
class RoundedFill : public QWidget {
public:
    RoundedFill(const QColor& fill, qreal radius, QWidget* parent, const QColor& border = Qt::transparent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fill_;
    QColor border_;
    qreal radius_;
};

// The symbol alone, with no frame: a close or remove control. It takes Tab and shows the focus ring round
// the symbol; the caller gives it its accessible name.
class SymbolButton : public QAbstractButton {
public:
    SymbolButton(const QString& symbol, int side, const QColor& color, QWidget* parent);
    QSize sizeHint() const override { return {side_ + 4, side_ + 4}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    int side_;
    QColor color_;
};

} // namespace VevoZov::VazeSheetParts
