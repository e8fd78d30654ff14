/*
 * Builds Qt style sheets for thin scroll bars: an 8 px bar with a 2 px margin, a transparent track
 * and zero-sized arrow buttons. The two variants differ in the handle colour and in whether both
 * axes are styled.
 */
#include "design/VazeScrollBarStyle.h"

namespace VevoZov::VazeScrollBarStyle {

QString styleSheet() {
    return QStringLiteral("QScrollBar { background: transparent; width: 8px; height: 8px; margin: 2px; }"
                          "QScrollBar::handle { background: rgba(255,255,255,0.22); border-radius: 2px;"
                          " min-width: 24px; min-height: 24px; }"
                          "QScrollBar[idle=\"true\"]::handle { background: transparent; }"
                          "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
                          "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }");
}

// The handle's rgba comes from the colour: red, green and blue as integers from 0 to 255 and alpha
// as 0 to 1. Half-transparent white gives rgba(255,255,255,0.5). Only the vertical sizes are set
// here.
QString styleSheet(const QColor& handle) {
    return QStringLiteral(
               "QScrollBar { background: transparent; width: 8px; margin: 2px; }"
               "QScrollBar::handle { background: rgba(%1,%2,%3,%4); border-radius: 2px; min-height: 24px; }"
               "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
               "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
        .arg(handle.red())
        .arg(handle.green())
        .arg(handle.blue())
        .arg(handle.alphaF());
}

} // namespace VevoZov::VazeScrollBarStyle
