#pragma once

#include <QString>

// The chords the studio's texts name, the same in every language: Paste & Detect is a shortcut of the
// studio's window, the screen colour pick a global hotkey.
inline QString studioPasteDetectChord() {
    return QStringLiteral("Ctrl+Shift+V");
}
inline QString studioColorPickChord() {
    return QStringLiteral("Super+Alt+P");
}
