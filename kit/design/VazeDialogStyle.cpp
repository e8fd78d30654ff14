/*
 * Builds a Qt style sheet for stock widget dialogs from one template whose @-placeholders are
 * replaced with the palette's ground stops and the glass tokens, then puts that sheet and the
 * system font on a dialog. Gradient stops and the combo popup's base go in as opaque #rrggbb
 * names, while surfaces, borders and text go in as rgba() strings so their translucency carries
 * into the sheet.
 */
#include "design/VazeDialogStyle.h"

#include "design/VazeFonts.h"
#include "design/VazeGlassTokens.h"

#include <QWidget>

namespace VevoZov::VazeDialogStyle {

namespace {

// Channels stay 0...255 integers and alpha goes out as a 0...1 fraction with three decimals, as
// CSS rgba() expects; alphaF 0.5 gives "0.500".
QString css(const QColor& colour) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alphaF(), 0, 'f', 3);
}

} // namespace

QString styleSheet(VazeProductPalette palette) {
    const VazeGroundStops stops = palette.groundStops();
    // Tool buttons keep a small padding: the file dialog's are icon squares of a fixed size, and a push
    // button's side padding would leave their icons no room at all.
    QString sheet = QStringLiteral(R"(
QDialog { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 @top, stop:0.5 @middle, stop:1 @bottom); }
QWidget { color: @text; }
QLabel { background: transparent; }
QLineEdit, QComboBox, QListView, QTreeView, QAbstractItemView {
    background: @surface2; border: 1px solid @border; border-radius: 7px; padding: 4px 6px;
    selection-background-color: @surface3; selection-color: @text;
}
QAbstractItemView { padding: 2px; }
QHeaderView::section { background: @surface1; color: @secondary; border: none; padding: 4px 6px; }
QComboBox QAbstractItemView { background: @base; }
QPushButton, QToolButton { background: @surface2; border: 1px solid @border; border-radius: 7px; }
QPushButton { padding: 5px 14px; }
QToolButton { padding: 2px; }
QPushButton:hover, QToolButton:hover { background: @surface3; border-color: @strong; }
QPushButton:default { border-color: @strong; }
QPushButton:disabled, QToolButton:disabled { color: @muted; }
QSplitter::handle { background: transparent; }
QScrollBar:vertical, QScrollBar:horizontal { background: transparent; width: 8px; height: 8px; }
QScrollBar::handle { background: @surface3; border-radius: 4px; min-height: 24px; min-width: 24px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
)");
    // Replacement is plain text, so no name may be a prefix of another: a new "@surface" beside
    // "@surface1" would eat the start of the longer placeholder. The combo popup's @base reuses
    // the bottom-right stop.
    const std::pair<const char*, QString> values[] = {
        {"@top", stops.topLeft.name()},
        {"@middle", stops.middle.name()},
        {"@bottom", stops.bottomRight.name()},
        {"@base", stops.bottomRight.name()},
        {"@surface1", css(VazeGlassTokens::surface1())},
        {"@surface2", css(VazeGlassTokens::surface2())},
        {"@surface3", css(VazeGlassTokens::surface3())},
        {"@border", css(VazeGlassTokens::borderSubtle())},
        {"@strong", css(VazeGlassTokens::borderStrong())},
        {"@text", css(VazeGlassTokens::textPrimary())},
        {"@secondary", css(VazeGlassTokens::textSecondary())},
        {"@muted", css(VazeGlassTokens::textMuted())},
    };
    // QString::replace swaps every occurrence, so a placeholder used in several rules needs only
    // one entry.
    for (const auto& [name, value] : values)
        sheet.replace(QLatin1String(name), value);
    return sheet;
}

// The sheet is set on the dialog itself, so it cascades to every child widget, including the ones
// the dialog builds for itself.
void apply(QWidget* dialog, VazeProductPalette palette) {
    dialog->setFont(VazeFonts::system(13));
    dialog->setStyleSheet(styleSheet(palette));
}

} // namespace VevoZov::VazeDialogStyle
