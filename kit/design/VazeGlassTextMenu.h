#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTextEdit;
class QWidget;

namespace VevoZov {

// What a text field offers its right-click menu: its state, and what each item does.
struct VazeTextFieldActions {
    bool editable = true;
    bool undoAvailable = false;
    bool redoAvailable = false;
    bool hasSelection = false;
    // False where the text must not leave the field (a password shown as dots): no Cut, no Copy.
    bool selectionLeaves = true;
    bool hasText = false;
    std::function<void()> undo;
    std::function<void()> redo;
    std::function<void()> cut;
    std::function<void()> copy;
    std::function<void()> paste;
    std::function<void()> remove;
    std::function<void()> selectAll;

    static VazeTextFieldActions of(QLineEdit* field);
    static VazeTextFieldActions of(QPlainTextEdit* field);
    static VazeTextFieldActions of(QTextEdit* field);
    // A label is never editable: its selection and Select All.
    static VazeTextFieldActions of(QLabel* label);
    // Read-only rows: copy (of the selected rows) and Select All.
    static VazeTextFieldActions of(QAbstractItemView* rows, std::function<void()> copy);
};

// A label that may show less than its value (cut in the middle, or after some lines) says what a copy of
// its shown text gives: the whole value for a selection that reaches the cut, those characters otherwise.
// The glass menu's Copy and Ctrl+C on the label ask it.
class VazeLabelValue {
public:
    virtual ~VazeLabelValue();
    // Hands `copied` the value of the shown characters [start, start + length), now or once it is at hand.
    virtual void valueOf(qsizetype start, qsizetype length,
                         const std::function<void(const QString&)>& copied) const = 0;
};

// Puts the label's selection on the clipboard, its value where the label is a VazeLabelValue, with LF
// between its lines.
void vazeCopyLabelSelection(QLabel* label);

// The one right-click menu of every text field, editor and selectable text: a glass menu with Undo, Redo,
// Cut, Copy, Paste, Delete and Select All, with their shortcuts, in the studio's language, each enabled as
// the field allows; a text that cannot be edited offers only Copy and Select All. It takes its layout
// direction from parent's window, so it mirrors with the window.
QMenu* vazeGlassTextMenu(const VazeTextFieldActions& field, QWidget* parent);

// Lets the pointer select the label's text, makes it a Tab stop, and gives it the glass menu instead of
// Qt's.
void vazeSelectableText(QLabel* label);
// Makes the text read-only, selectable with the pointer and the keys, with the glass menu instead of Qt's.
void vazeSelectableText(QTextEdit* text);

// From then on Shift+F10 asks the widget with the keyboard focus for its menu, as the Menu key does, in
// every window of the application. Calling it again changes nothing.
void vazeShiftF10OpensMenus();

// Replaces the field's own right-click menu (Qt's) by the glass one, whether the pointer or the menu key
// asks for it; installed by vazeGlassInputField, vazeGlassInputText and vazeSelectableText.
class VazeGlassTextMenuHook : public QObject {
    Q_OBJECT

public:
    explicit VazeGlassTextMenuHook(QWidget* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool copiesLabel(QEvent* event) const;
};

} // namespace VevoZov
