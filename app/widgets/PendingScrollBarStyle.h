#pragma once

#include <QString>

// The thin glass scroll bars of the code areas and lists, as a style sheet to append to the widget's own.
inline QString glassScrollBarStyleSheet() {
    return QStringLiteral("QScrollBar { background: transparent; width: 8px; height: 8px; margin: 2px; }"
                          "QScrollBar::handle { background: rgba(255,255,255,0.22); border-radius: 2px;"
                          " min-width: 24px; min-height: 24px; }"
                          "QScrollBar[idle=\"true\"]::handle { background: transparent; }"
                          "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
                          "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }");
}
