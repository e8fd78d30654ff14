#pragma once

#include "design/VazeGlassCard.h"

#include <QString>

#include <functional>

class GlassTextViewer;
class QLabel;

namespace VevoZov {
class VazeButton;
} // namespace VevoZov

// A titled glass card around a read-only, selectable monospaced text with an optional copy button. The
// text shows in a GlassTextViewer, which lays out only the rows in view; a big text's rows are indexed
// over several event-loop turns, so the window keeps answering.
class GlassCodeOutput : public VevoZov::VazeGlassCard {
    Q_OBJECT

public:
    GlassCodeOutput(const QString& title, const QString& content, qreal minHeight = 140,
                    std::function<void()> onCopy = {}, const QString& copyLabel = QStringLiteral("Copy"),
                    QWidget* parent = nullptr);
    ~GlassCodeOutput() override;

    QString content() const { return content_; }
    // Shows a new text (shared, not copied); indexing still running for the previous one stops. A text
    // about as long as the one shown keeps the scroll position.
    void setContent(const QString& content);
    void setTitle(const QString& title);
    void setCopyLabel(const QString& label);
    // Wraps long lines at the panel's width instead of scrolling sideways (for prose and encoded blobs).
    void setWrapsAtWidth(bool wraps);
    // Whether part of the content is still waiting to be shown.
    bool isFeeding() const;

    GlassTextViewer* view() const { return view_; }
    // The copy button, or null without a copy closure.
    VevoZov::VazeButton* copyButton() const { return copyButton_; }

Q_SIGNALS:
    // The whole content is shown.
    void contentShown();

private:
    QString content_;
    QLabel* caption_ = nullptr;
    GlassTextViewer* view_;
    VevoZov::VazeButton* copyButton_ = nullptr;
};
