#pragma once

#include "platform/VazeClipboardText.h"

#include <QObject>
#include <QString>

#include <deque>
#include <functional>

class QLineEdit;

namespace VevoZov {

// A single-line field's pastes, read off the GUI thread. The Paste keys, the context menu's Paste and
// paste() ask the clipboard for no more than the field can hold (its maxLength), so a clipboard of many
// megabytes is neither fetched whole nor converted on the GUI thread; the text lands when it arrives, as
// one undo step, as Qt's own paste inserts it. A text the field has no room for is never cut: it is not
// pasted (nor dropped), and the field says so in a tooltip, as it does for a key typed into a full field.
// Input that reaches the field meanwhile (keys, input-method text, mouse presses, another paste) waits and
// then runs in the order it came.
class VazeFieldPaste final : public QObject {
    Q_OBJECT

public:
    // Reads the clipboard's text and calls done later on this thread, unless context is gone by then: a
    // text longer than maximumCharacters comes as tooLarge, without the text.
    using Reader = std::function<void(qsizetype maximumCharacters, QObject* context,
                                      std::function<void(const VazeClipboardText& pasted)> done)>;
    // The tooltip that says a text did not fit, in the current language.
    static QString refusalText(qsizetype limit);

    // Takes over the field's pastes; a field taken over already keeps its own.
    static VazeFieldPaste* install(QLineEdit* field);
    // The field's paste-taker, or null for a field whose pastes are Qt's own.
    static VazeFieldPaste* of(const QObject* field);

    // Where the pastes read the clipboard; by default the kit's own reader.
    void setReader(Reader reader) { reader_ = std::move(reader); }
    // Pastes as the Paste key does.
    void paste();
    // Runs input now, or after the paste under way (and the input waiting behind it).
    void perform(std::function<void()> input);
    bool isPasting() const { return pasting_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit VazeFieldPaste(QLineEdit* field);
    void land(const VazeClipboardText& pasted);
    // Whether text of that length fits in place of the selection; if not, says so.
    bool fits(qsizetype length);
    void showContextMenu(QPoint globalPosition);

    QLineEdit* field_;
    Reader reader_;
    bool pasting_ = false;
    std::deque<std::function<void()>> waiting_;
};

} // namespace VevoZov
