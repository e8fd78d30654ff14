#pragma once

#include "design/VazeTextAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <limits>

// What a screen reader sees of a glass text area (the editor, the read-only viewer): the whole text, the
// caret and the selection, read-only or not. Text is handed out in slices of the widget's own string; the
// neighbourhood queries (the word, line or sentence around an offset) are the kit's, which look only at the
// lines near the offset, so a reader moving through a tens-of-megabytes output never copies it whole.
class GlassTextAccessibleBase : public QAccessibleWidget, public VevoZov::VazeTextLookup {
public:
    GlassTextAccessibleBase(QWidget* widget) : QAccessibleWidget(widget, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text type) const override;
    QAccessible::State state() const override;
    using QAccessibleTextInterface::text;

    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    static int clamped(qsizetype value) {
        return static_cast<int>(std::clamp<qsizetype>(value, 0, std::numeric_limits<int>::max()));
    }

    // The widget's text, never copied.
    virtual const QString& wholeText() const = 0;
    virtual bool isReadOnly() const = 0;

    // Tells a listening reader that the caret or the selection moved.
    static void notifyCaret(QObject* widget, qsizetype selectionStart, qsizetype selectionEnd,
                            qsizetype position);
    // What a reader is told of a changed stretch: its start, capped as a reader speaks only that, never
    // cut inside a character.
    static QString told(QStringView changed);
    // What a reader is told of a stretch about to be removed (taken before the change): nothing while no
    // reader listens, so no text is copied then.
    static QString toldRemoved(QStringView removed);
    // Tells a listening reader that the text at `position` told by `removed` (told() of what was removed)
    // gave way to `inserted` characters of `text`, the new text.
    static void notifyChange(QObject* widget, const QString& text, qsizetype position, const QString& removed,
                             qsizetype inserted);

protected:
    qsizetype shownSize() const override { return wholeText().size(); }
    QString shownSlice(qsizetype from, qsizetype to) const override {
        return wholeText().sliced(from, to - from);
    }
};

// The interface for a widget with text(), the selection and caret calls, offsetAt(viewport point),
// caretRect(offset) in viewport coordinates and isReadOnly().
template <typename Widget>
class GlassTextAccessible : public GlassTextAccessibleBase {
public:
    explicit GlassTextAccessible(QWidget* widget) : GlassTextAccessibleBase(widget) {}

    Widget* view() const { return static_cast<Widget*>(widget()); }
    using GlassTextAccessibleBase::text;

    const QString& wholeText() const override { return view()->text(); }
    bool isReadOnly() const override { return view()->isReadOnly(); }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && view()->hasSelection()) {
            *start = clamped(view()->selectionStart());
            *end = clamped(view()->selectionEnd());
        }
    }
    int selectionCount() const override { return view()->hasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { view()->setCursorPosition(view()->cursorPosition()); }
    void setSelection(int, int start, int end) override { view()->setSelection(start, end); }
    int cursorPosition() const override { return clamped(view()->cursorPosition()); }
    void setCursorPosition(int position) override { view()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        const QString& all = wholeText();
        start = std::clamp(start, 0, clamped(all.size()));
        end = std::clamp(end, start, clamped(all.size()));
        return all.sliced(start, end - start);
    }
    int characterCount() const override { return clamped(wholeText().size()); }
    // Asked for every character of a range, one by one: answered from the rows, and only for those in view.
    QRect characterRect(int offset) const override {
        const QRect box = view()->characterBox(offset);
        return box.isEmpty() ? QRect() : QRect(view()->viewport()->mapToGlobal(box.topLeft()), box.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return clamped(view()->offsetAt(view()->viewport()->mapFromGlobal(point)));
    }
    void scrollToSubstring(int start, int end) override { view()->setSelection(start, end); }
};
