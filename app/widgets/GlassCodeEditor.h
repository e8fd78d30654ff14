#pragma once

#include "widgets/GlassTextBinding.h"

#include "design/VazeGlassCard.h"

#include <QString>

#include <functional>

class GlassTextEditor;
class QLabel;

// A titled glass card around an editable monospaced text area bound two ways to the caller's text.
class GlassCodeEditor : public VevoZov::VazeGlassCard {
    Q_OBJECT

public:
    GlassCodeEditor(const QString& title, GlassTextBinding text, qreal minHeight = 140,
                    const std::function<QWidget*()>& trailingActions = {}, QWidget* parent = nullptr);

    GlassTextEditor* editor() const { return editor_; }
    // Relabels the caption in place (shown upper-cased).
    void setTitle(const QString& title);
    // The extra controls of the caption row, or null.
    QWidget* trailingActions() const { return trailing_; }

private:
    void writeBack();

    GlassTextBinding binding_;
    QLabel* caption_ = nullptr;
    GlassTextEditor* editor_;
    QWidget* trailing_ = nullptr;
    // The text last exchanged with the binding, in either direction.
    QString lastText_;
};
