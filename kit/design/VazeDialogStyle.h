#pragma once

#include "design/VazeProductPalette.h"

#include <QString>

class QWidget;

// Qt's own widget dialogs (the file dialog where no desktop portal answers) dressed in the glass look: the
// palette's ground, glass fields, lists and buttons with the design's borders and text colours, the system
// font.
namespace VevoZov::VazeDialogStyle {

QString styleSheet(VazeProductPalette palette = VazeProductPalette::deepAmber);
// Puts the style sheet and the design's font on the dialog.
void apply(QWidget* dialog, VazeProductPalette palette = VazeProductPalette::deepAmber);

} // namespace VevoZov::VazeDialogStyle
