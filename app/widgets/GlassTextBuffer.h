#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

// The exact text of an editor as one contiguous UTF-16 string, the form every engine reads, with its undo
// history. Nothing is ever normalised: CR LF, lone CRs, U+2028/U+2029 and NUL stay as they came.
//
// text() is a shared snapshot: a caller keeping it (the view model, a worker) costs no copy. An edit goes
// into the string in place when nobody else holds it; when a snapshot still does, the edit goes into a
// spare string of an earlier version (the snapshot before last, given back by then) after the one window
// where it differs is written over, so typing into megabytes never copies the whole text. Undo steps keep
// only the pieces an edit removed and inserted; a step replacing the whole text keeps the two strings
// themselves, shared.
//
// The histories of every buffer together keep at most historyBudget characters of text that no buffer
// shows: past it, the oldest steps go, whichever buffer holds them, all but the step just made or taken
// back. Buffers live on the GUI thread.
class GlassTextBuffer {
public:
    // 64 MB of UTF-16 text: three 20 MB pastes' worth of replaced text, or a 10 MB text replaced six times.
    static constexpr qsizetype historyBudget = 32 * 1024 * 1024;
    // Characters the histories of all buffers hold that no buffer's text shows, each string once.
    static qsizetype heldByHistory();

    // One change: at position, `removed` gave way to `inserted`.
    struct Change {
        qsizetype position = 0;
        qsizetype removedLength = 0;
        qsizetype insertedLength = 0;
        // The removed or inserted text held a line break (a long one is taken as holding one, unread).
        bool breaksChanged = false;
    };

    GlassTextBuffer();
    ~GlassTextBuffer();
    GlassTextBuffer(const GlassTextBuffer&) = delete;
    GlassTextBuffer& operator=(const GlassTextBuffer&) = delete;

    const QString& text() const { return text_; }
    qsizetype size() const { return text_.size(); }

    // Takes the text as it is (shared) and starts the history afresh.
    void setText(const QString& text);
    // Replaces [from, to) by inserted as an undo step. With typing, a step that continues the previous
    // typed step (inserting right after it) joins it.
    Change replace(qsizetype from, qsizetype to, const QString& inserted, bool typing = false);
    // Ends the current typed step, so the next typing starts a new one.
    void closeTypingStep() { typingOpen_ = false; }

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // Takes back (or applies again) one step; the change made, or nothing when there is no step.
    std::optional<Change> undo();
    std::optional<Change> redo();
    // The change undo() (or redo()) would make now, without making it.
    std::optional<Change> undoChange() const;
    std::optional<Change> redoChange() const;
    void clearHistory();

    // Spares made ahead on another thread, so that no edit has to copy the text: wantsSpare() says whether
    // one more would help, startSpare() notes the version a copy of text() is taken at, adoptSpare() takes
    // the copy. A text just set gets one; once it is edited, a second, since while a worker still reads
    // an earlier version and the view model holds the current one, an edit needs a third string to go to.
    bool wantsSpare() const;
    // Whether an edit now would copy the whole text: a snapshot holds it and no spare is free.
    bool editCopies() const;
    std::uint64_t startSpare();
    void adoptSpare(QString copy, std::uint64_t version);

    // Blocks of this many bytes and more glibc always maps on their own (its highest mmap threshold on
    // 64-bit) and unmaps as they are freed; smaller ones stay in its heaps until handed back.
    static constexpr qsizetype ownMappingFrom = qsizetype(32) << 20;

    // Characters of strings let go of since the last call as the text went (a new text, the whole text
    // replaced, history dropped) that stay in glibc's heaps once nobody else holds them: a string mapped on
    // its own goes back to the system as it is freed, so it is not counted. A spare swapped for a fresh one
    // while typing is not counted either; the next one reuses its memory.
    qsizetype takeReleased() { return std::exchange(released_, 0); }

private:
    struct Step {
        qsizetype position = 0;
        QString removed;
        QString inserted;
        // When the step was made, over all buffers: the smallest goes first.
        std::uint64_t made = 0;
        bool breaksChanged() const;
    };
    // An earlier version of the text kept for reuse. It equals the text but for one window: its
    // [from, spareEnd) stands where the text has [from, textEnd); from < 0 when they are equal.
    struct Spare {
        QString text;
        qsizetype from = -1;
        qsizetype spareEnd = 0;
        qsizetype textEnd = 0;
    };

    // Writes the change into text_, in place when it can; returns the removed text when asked for.
    void apply(qsizetype position, qsizetype removedLength, const QString& inserted, QString* removed);
    static void applyInPlace(QString& text, qsizetype position, qsizetype removedLength,
                             QStringView inserted);
    // Widens every spare's window by a change about to be made to text_.
    void remember(qsizetype position, qsizetype removedLength, qsizetype insertedLength);
    void dropSpares();
    void dropSteps(std::deque<Step>& steps);
    // Drops the oldest steps of all buffers until their histories are within the budget; `kept` stays.
    void keepHistoriesWithinBudget(const Step& kept);
    class Tally;
    void release(const QString& text) {
        if (text.capacity() * static_cast<qsizetype>(sizeof(QChar)) < ownMappingFrom)
            released_ += text.capacity();
    }
    // Whether an edit can go into the spare now: nobody else reads it and the text fits in it.
    bool isFree(const Spare& spare) const;

    QString text_;
    std::deque<Step> undo_;
    std::deque<Step> redo_;
    bool typingOpen_ = false;
    std::vector<Spare> spares_;
    // Changes made so far; while a spare is being copied, the window of changes since its version.
    std::uint64_t version_ = 0;
    bool spareExpected_ = false;
    // Whether the text took a small edit since it was last set or replaced whole.
    bool edited_ = false;
    std::uint64_t expectedVersion_ = 0;
    Spare expected_;
    qsizetype released_ = 0;
};
