#pragma once

#include "design/VazeGlassTextMenu.h"

#include <QLabel>
#include <QList>
#include <QString>

#include <cstddef>
#include <functional>
#include <string_view>

// A selectable plain-text label that wraps its text and shows at most maxLines lines of it, the last one
// ending in "…" when more follows. It is always maxLines lines high, so such labels side by side line up.
// It is given only a bounded head of its text (see headOf), never a whole megabyte: a copy of a selection
// that reaches the "…" asks its value source for the whole text.
class GlassLineLimitedLabel : public QLabel, public VevoZov::VazeLabelValue {
    Q_OBJECT

public:
    // The head of a text: its first lines, at most headBytes of UTF-8; `more` when text follows.
    struct Head {
        QString text;
        bool more = false;
    };
    static constexpr std::size_t headBytes = 4096;
    static Head headOf(std::string_view utf8, int maxLines);

    explicit GlassLineLimitedLabel(int maxLines, QWidget* parent = nullptr);

    // Shows the head; `more` says that the text goes on after it.
    void setHead(const Head& head);
    const Head& head() const { return head_; }
    int maxLines() const { return maxLines_; }
    // Whether the shown lines end in "…".
    bool isCut() const { return cut_; }
    // Hands its argument the whole text, now or once it is at hand; without one the head is the whole text.
    using ValueSource = std::function<void(const std::function<void(const QString&)>& deliver)>;
    void setValueSource(ValueSource source) { source_ = std::move(source); }
    void valueOf(qsizetype start, qsizetype length,
                 const std::function<void(const QString&)>& copied) const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void relayout();

    int maxLines_;
    Head head_;
    bool cut_ = false;
    // Where the shown text breaks a line only to wrap it: no break of the text.
    QList<qsizetype> wrapBreaks_;
    ValueSource source_;
};
