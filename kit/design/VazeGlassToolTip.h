#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QFontMetrics;
class QLabel;

namespace VevoZov {

// Tooltips in the glass look: the floating glass panel (the dark base under the inactive glass fill, the
// subtle border) with the text in the system font, plain text, broken at spaces within a readable width
// (inside a word, a path or an identifier only where it would not fit the screen), mirrored with
// the widget it belongs to. A long text shows its head and "…": whatever a caller hands over, no more than
// a screenful is measured and laid out. Once installed it shows every widget's toolTip() in place of Qt's own
// box: on the tooltip request it shows next to the pointer, and it goes on a click, a key, the wheel, or when
// the pointer leaves its widget.
class VazeGlassToolTip : public QWidget {
    Q_OBJECT

public:
    static constexpr qreal cornerRadius = 8;
    static constexpr int maximumTextWidth = 360;
    // The most of a text a tooltip shows: characters, and lines as the text breaks them.
    static constexpr qsizetype maximumShownCharacters = 400;
    static constexpr int maximumShownLines = 16;

    // Takes over the tooltips of every widget of the application; calling it again changes nothing.
    static void install();
    // The tooltip on the screen, or null.
    static VazeGlassToolTip* shown();
    // Shows the text for the widget near the global point (the pointer's place); an empty text hides it.
    static void showText(const QPoint& globalPos, const QString& text, QWidget* owner);
    static void hideText();

    // The text as given, and the lines it shows in.
    QString text() const;
    // Lines broken at spaces within width; a word wider than widest is broken between its characters.
    static QString wrappedAtSpaces(const QString& text, const QFontMetrics& metrics, int width, int widest);
    // The text within the maximum characters and lines, cut before a whole character and followed by "…"
    // where it was cut. Looks only at the head, however long the text.
    static QString shownHead(const QString& text);
    QWidget* owner() const { return owner_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    VazeGlassToolTip();
    void present(const QPoint& globalPos, const QString& text, QWidget* owner);

    QLabel* label_;
    QString text_;
    QPointer<QWidget> owner_;
    QTimer expiry_;
    bool shaped_ = false;
};

} // namespace VevoZov
