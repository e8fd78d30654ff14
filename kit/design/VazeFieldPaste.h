#pragma once

#include <QObject>
#include <QString>

#include <deque>
#include <functional>

class QLineEdit;

namespace VevoZov {

// A single-line field's pastes, read off the GUI thread. The Paste keys, the context menu's Paste and
// paste() ask the clipboard for no more than the field can hold (its maxLength), so a clipboard of many
// megabytes is neither fetched whole nor converted on the GUI thread; the text lands when it arrives, as
// one undo step, as Qt's own paste inserts it. Input that reaches the field meanwhile (keys, input-method
// text, mouse presses, another paste) waits and then runs in the order it came.
class VazeFieldPaste final : public QObject {
    Q_OBJECT

public:
    // Reads at most maximumCharacters of the clipboard's text and calls done later on this thread, unless
    // context is gone by then.
    using Reader = std::function<void(qsizetype maximumCharacters, QObject* context,
                                      std::function<void(const QString& text)> done)>;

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
    void land(const QString& text);
    void showContextMenu(QPoint globalPosition);

    QLineEdit* field_;
    Reader reader_;
    bool pasting_ = false;
    std::deque<std::function<void()>> waiting_;
};

} // namespace VevoZov
