#pragma once

#include "localization/VazeLanguage.h"

#include <QFont>
#include <QString>
#include <QWidget>

class QLineEdit;

namespace VevoZov {
class VazeButton;
}

// A one-line secret field on the glass look, masked until the eye toggle beside it reveals the text. The
// secret itself never becomes a tooltip or an accessible name: those carry only the caller's labels.
class GlassSecretField : public QWidget {
    Q_OBJECT

public:
    // A secret of up to this many characters is kept whole; a longer paste is not taken. A line field lays
    // out its whole text at each change, and this much stays within a window turn.
    static constexpr int maximumLength = 65536;

    explicit GlassSecretField(const QFont& font, QWidget* parent = nullptr);

    QLineEdit* field() const { return field_; }
    VevoZov::VazeButton* toggle() const { return toggle_; }

    QString text() const;
    // Writes the text only when it differs, without emitting textEdited (so the cursor and undo survive).
    void setText(const QString& text);
    bool isRevealed() const { return revealed_; }
    void setRevealed(bool revealed);
    // The field's accessible name, and the toggle's texts in the language.
    void setLabels(const QString& fieldName, VevoZov::VazeLanguage language);

Q_SIGNALS:
    // The user changed the text.
    void textEdited(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyRevealed();

    QLineEdit* field_;
    VevoZov::VazeButton* toggle_;
    bool revealed_ = false;
    VevoZov::VazeLanguage language_ = VevoZov::VazeLanguage::en;
};
