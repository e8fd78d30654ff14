#pragma once

#include <QObject>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace VevoZov {

// The glass look for a text field: no system frame, the system font at 12.5 px in textPrimary, the given
// padding, and a surface2 fill in a rectangle with continuous corners bordered inside in borderSubtle. A
// single-line field's pastes are read off the GUI thread and never cut (VazeFieldPaste).
void vazeGlassInputField(QLineEdit* field, qreal cornerRadius = 8, qreal horizontalPadding = 10,
                         qreal verticalPadding = 7);
void vazeGlassInputField(QPlainTextEdit* field, qreal cornerRadius = 8, qreal horizontalPadding = 10,
                         qreal verticalPadding = 7);
// Only the text part of that look, for a field that sits inside a glass container its caller draws (a
// search field with symbols around it): no frame, no padding, no shape of its own.
void vazeGlassInputText(QLineEdit* field);

// Paints the field's glass shape under its text; installed by vazeGlassInputField.
class VazeGlassInputFieldDecoration : public QObject {
    Q_OBJECT

public:
    VazeGlassInputFieldDecoration(QWidget* field, qreal cornerRadius);
    qreal cornerRadius() const { return cornerRadius_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qreal cornerRadius_;
};

} // namespace VevoZov
