#pragma once

class QWidget;

namespace VevoZov {

class VazeButton;

// What a screen reader reads of the kit's own widgets. Installed once, by the first kit widget made:
// - a button drawn by the kit or the studio is named by its label as shown ("&" is a character there, not
//   a mnemonic), else by its tooltip, and a toggle or a picker's segment reads as checked while active;
// - a glass menu list is a menu of items with their labels, checked and current states;
// - open glass menus and lists are children of the application, so a reader walking the tree finds them;
// - every line field, text edit and selectable label answers through the kit's text lookup
//   (VazeTextAccessible.h).
void vazeInstallAccessibility();

// Lists a popup window (a panel opened from the tray) among the application's children while it shows, as
// the open menus are, so a reader browsing the tree finds it; it reads as a window named by its title.
void vazeShowPopupToReaders(QWidget* popup);

// What a VazeButton's active look means to a screen reader: nothing (a plain button), a switch that is on
// while active (the pin, a reveal toggle), or the chosen one of its neighbours (a picker's segment, a tab).
enum class VazeActiveMeaning {
    none,
    toggle,
    choice
};
void vazeSetActiveMeaning(VazeButton* button, VazeActiveMeaning meaning);
VazeActiveMeaning vazeActiveMeaning(const QWidget* button);

} // namespace VevoZov
