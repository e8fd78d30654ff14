/*
 * A scrollable plain-text editor that keeps its text in a GlassTextBuffer and draws it row by row
 * from a GlassTextRows index, laying each visible row out with QTextLayout. Each edit goes through
 * edit(), or a whole-text replace, into the buffer. changed() then patches the row index, places
 * the caret, scrolls, tells accessibility, emits textChanged, asks for a spare copy and hands
 * freed memory back. Input that arrives while a paste is still being read, or that would force a
 * whole-text copy on the GUI thread, is queued in waiting_. It is replayed in order by waitTimer_,
 * by a spare's arrival or by the paste's arrival. Rows are indexed in bounded turns driven by
 * indexTimer_.
 */
#include "widgets/GlassTextEditor.h"

#include "widgets/GlassTextAccessible.h"
#include "widgets/StudioPalette.h"

#include "design/VazeFonts.h"
#include "design/VazeGlassTextMenu.h"
#include "design/VazeGlassTokens.h"
#include "design/VazeScrollBarStyle.h"
#include "localization/VazeLanguage.h"
#include "localization/VazeLocalizationStore.h"
#include "platform/VazeFreedMemory.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextLayout>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using namespace VevoZov;

namespace {

// Letters, digits, combining marks, the underscore and either half of a surrogate pair count as
// word characters, so a word step never stops between the two halves of a pair. Everything else
// ends a word.
bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c.isMark() || c == u'_' || c.isSurrogate();
}

// Qt's scroll bars and accessibility calls take int: a negative value becomes 0 and anything past
// INT_MAX becomes INT_MAX, so a huge row count still gives a valid range.
int clampedInt(qsizetype value) {
    return static_cast<int>(std::clamp<qsizetype>(value, 0, std::numeric_limits<int>::max()));
}

// Texts at least this long get a spare string made ahead of their first edit.
constexpr qsizetype spareFrom = 1 << 20;
// Strings let go of together that are worth handing back to the system.
constexpr qsizetype releaseFrom = 1 << 20;

// The editor's text as a reader sees it, editable unless read-only.
class GlassTextEditorAccessible final : public GlassTextAccessible<GlassTextEditor>,
                                        public QAccessibleEditableTextInterface {
public:
    using GlassTextAccessible::GlassTextAccessible;

    // Adds the editable-text interface on top of the text interface the base hands out; every
    // other type goes down the base chain.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return GlassTextAccessible::interface_cast(type);
    }

    // Edits made by a reader go through replaceRange(), so they are clamped and snapped off
    // surrogate pairs and CR LF. They run after queued input and are ignored when read-only or
    // empty, like edits made from code.
    void deleteText(int start, int end) override { view()->replaceRange(start, end, QString()); }
    void insertText(int offset, const QString& text) override { view()->replaceRange(offset, offset, text); }
    void replaceText(int start, int end, const QString& text) override {
        view()->replaceRange(start, end, text);
    }
};

// Answers only for a widget whose class key is GlassTextEditor. Returning nullptr lets Qt ask its
// other factories, so every other widget keeps its usual interface.
QAccessibleInterface* accessibleEditor(const QString& key, QObject* object) {
    if (key == QLatin1String("GlassTextEditor") && object && object->isWidgetType())
        return new GlassTextEditorAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

// The four timers are children of the editor, so they stop and are deleted with it.
GlassTextEditor::GlassTextEditor(QWidget* parent)
    : QAbstractScrollArea(parent), indexTimer_(new QTimer(this)), autoScrollTimer_(new QTimer(this)),
      blinkTimer_(new QTimer(this)), waitTimer_(new QTimer(this)) {
    // A function-local static runs its initialiser once per process, so the factory is installed a
    // single time however many editors are made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleEditor);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("textEditor"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    setFont(VazeFonts::font(VazeTextStyle::code));
    setStyleSheet(QStringLiteral("GlassTextEditor { background: transparent; border: none; }") +
                  VazeScrollBarStyle::styleSheet());
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Any slider action, whether the user's or autoScroll()'s triggerAction, drops a scroll still
    // waiting for its row, so an index turn finishing later does not pull the view away from where
    // it was moved.
    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, [this] { pendingOffset_ = -1; });

    // Interval 0 makes index turns run back to back, each bounded by turnBudgetMs. changed()
    // starts the timer with afterEditMs instead, and the timeout below sets it back to 0 for the
    // turns that follow.
    indexTimer_->setInterval(0);
    connect(indexTimer_, &QTimer::timeout, this, [this] {
        indexTimer_->setInterval(0);
        indexSome(std::numeric_limits<qsizetype>::max());
    });
    autoScrollTimer_->setInterval(40);
    connect(autoScrollTimer_, &QTimer::timeout, this, &GlassTextEditor::autoScroll);
    // Half the platform's flash time, at least 100 ms. Each tick flips caretShown_ and repaints
    // only the caret's strip, widened by 2 px on each side to cover its rounded position.
    blinkTimer_->setInterval(std::max(100, QGuiApplication::styleHints()->cursorFlashTime() / 2));
    connect(blinkTimer_, &QTimer::timeout, this, [this] {
        caretShown_ = !caretShown_;
        viewport()->update(caretRect(position_, true).adjusted(-2, 0, 2, 0));
    });

    // A held spare is given back when a worker lets go of it, with no signal: looked for each few ms.
    waitTimer_->setInterval(4);
    // Each poll calls replayWaiting(), which either runs the queue or, while an edit would still
    // copy, asks for a spare and waits for the next tick.
    connect(waitTimer_, &QTimer::timeout, this, [this] { replayWaiting(); });

    // The metrics and the rows' font come first: restartIndex() reads rows_.advance() through
    // wrapWidth() and divides by rowHeight_.
    readFontMetrics();
    restartIndex(0);
}

GlassTextEditor::~GlassTextEditor() = default;

void GlassTextEditor::readFontMetrics() {
    const QFontMetricsF metrics(font());
    // Rounded up and at least 1 px, as the page size, offsetAt() and the scroll ranges all divide
    // by it.
    rowHeight_ = std::max(1, static_cast<int>(std::ceil(metrics.height())));
    ascent_ = static_cast<int>(std::round(metrics.ascent()));
    // Tab stops every 80 pixels, as the studio's other text areas put them.
    tabWidth_ = 80;
    // The rows measure with the same font and tab distance that layRow() draws with, so their row
    // breaks and widths match the painted text.
    rows_.setFont(font(), tabWidth_);
}

// ---- Text ----

void GlassTextEditor::setText(const QString& text) {
    // Input still waiting, and a paste on its way, would have changed the text this one replaces: they go
    // with it, as they would have at once.
    waiting_.clear();
    // A paste still being read is dropped when its text arrives, because pasteArrived() sees
    // pasteReading_ cleared.
    pasteReading_ = false;
    waitTimer_->stop();
    // Recorded as one whole-text replacement: the old size removed, the new size inserted, and
    // breaks taken as changed.
    lastChange_ = {0, buffer_.size(), text.size(), true};
    buffer_.setText(text);
    // A new text never keeps the old caret, selection or input-method composition.
    anchor_ = position_ = 0;
    preedit_.clear();
    goalX_ = -1;
    selecting_ = false;
    autoScrollTimer_->stop();
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    restartIndex(0);
    Q_EMIT textChanged();
    // As in changed(), the spare is asked for only after the textChanged listeners have taken the
    // new text, so any earlier version they held may already be free.
    prepareSpare();
    giveBackReleased();
    Q_EMIT cursorPositionChanged();
}

// A forced replay runs every queued input now, even one that copies the whole text, so this
// replacement applies to the text that input leaves.
void GlassTextEditor::replaceAll(const QString& text) {
    // A call comes after the input that waits; its caller reads the result at once.
    replayWaiting(true);
    // The same shared string, or equal contents, makes no undo step and no signal. Comparing sizes
    // first keeps the content comparison for texts of equal length.
    if (text.size() == buffer_.size() &&
        (text.constData() == buffer_.text().constData() || text == buffer_.text()))
        return;
    // The caret keeps its offset, clipped to the new size: a caret at 500 in a 200-character
    // replacement lands at 200.
    const qsizetype caret = std::min(position_, text.size());
    const QString removed = toldRemoved(0, buffer_.size());
    // Replacing from 0 to the full size takes the buffer's whole-text path and is a single undo
    // step.
    const GlassTextBuffer::Change change = buffer_.replace(0, buffer_.size(), text);
    changed(change, caret, removed);
}

void GlassTextEditor::insertPlainText(const QString& text) {
    // From outside a replay, queued input runs first, forced, so this call lands after it. Inside
    // a replay, replayWaiting() returns at once anyway.
    replayWaiting(!replaying_);
    edit(selectionStart(), selectionEnd(), text, false);
}

void GlassTextEditor::replaceRange(qsizetype from, qsizetype to, const QString& text) {
    replayWaiting(!replaying_);
    // Both ends are snapped by boundedOffset(), the end to no less than the start: (10, 4) becomes
    // an insertion at 10.
    from = boundedOffset(from);
    to = boundedOffset(std::max(from, to));
    edit(from, to, text, false);
}

// The single path for ordinary edits. It is ignored when read-only or when nothing would change,
// and it leaves the caret just after the inserted text.
void GlassTextEditor::edit(qsizetype from, qsizetype to, const QString& inserted, bool typing) {
    if (readOnly_ || (from == to && inserted.isEmpty()))
        return;
    // The removed stretch must be read before the buffer changes, since afterwards it is gone. It
    // stays empty while no reader listens.
    const QString removed = toldRemoved(from, to);
    const GlassTextBuffer::Change change = buffer_.replace(from, to, inserted, typing);
    changed(change, change.position + change.insertedLength, removed);
}

// Clamped so that a range past the end yields a shorter slice and never an out-of-range one.
QString GlassTextEditor::toldRemoved(qsizetype from, qsizetype to) const {
    from = std::clamp<qsizetype>(from, 0, buffer_.size());
    to = std::clamp<qsizetype>(to, from, buffer_.size());
    return GlassTextAccessibleBase::toldRemoved(QStringView(buffer_.text()).sliced(from, to - from));
}

// Every edit, undo, redo and paste ends here, after the buffer has changed, with the change it
// made and the caret it wants.
void GlassTextEditor::changed(const GlassTextBuffer::Change& change, qsizetype caret,
                              const QString& removed) {
    lastChange_ = change;
    const QString& current = buffer_.text();
    // Read before rows_.edited(), which may make the index incomplete.
    const bool wasComplete = !isIndexing();
    rows_.edited(current, change.position, change.removedLength, change.insertedLength, change.breaksChanged);
    if (!rows_.isComplete()) {
        // When the index was whole before this edit, one short turn runs now so the rows around
        // the edit exist for the caret and the scroll below. The rest follows from indexTimer_.
        if (wasComplete)
            indexSome(firstTurnLength);
        // The rest waits a frame, so that the edit is painted before it.
        if (!rows_.isComplete())
            indexTimer_->start(afterEditMs);
    }
    // The caret is snapped by boundedOffset(), and the anchor collapses onto it, so any selection
    // ends with the edit.
    anchor_ = position_ = boundedOffset(caret);
    goalX_ = -1;
    updateScrollBars();
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
    // The reader hears the removed stretch taken before the change and the inserted stretch sliced
    // from the new text at the same position.
    GlassTextAccessibleBase::notifyChange(this, current, change.position, removed, change.insertedLength);
    Q_EMIT textChanged();
    // After the view model has the new text, so the version it held before counts as free.
    prepareSpare();
    // Called after every change, as an undo step the buffer dropped to stay within its budget
    // frees strings too.
    giveBackReleased();
    Q_EMIT cursorPositionChanged();
}

void GlassTextEditor::clearUndoHistory() {
    // Dropping every step may free large strings, so the released count is checked at once.
    buffer_.clearHistory();
    giveBackReleased();
}

void GlassTextEditor::giveBackReleased() {
    // Only from releaseFrom characters (2 MB of UTF-16) upward. takeReleased() resets the count on
    // every call, so smaller amounts are not carried over to the next call.
    if (buffer_.takeReleased() >= releaseFrom)
        VevoZov::vazeGiveBackFreedMemory();
}

void GlassTextEditor::prepareSpare() {
    // An edit of a big text with no spare free would otherwise copy it on this thread while the view model
    // holds it.
    if (buffer_.size() < spareFrom || !buffer_.wantsSpare())
        return;
    // The copy is taken of the text at this version. Edits made before it arrives widen its
    // window. A later startSpare() or a new text makes adoptSpare() release it instead.
    const std::uint64_t version = buffer_.startSpare();
    copyAside(buffer_.text(), [version](GlassTextEditor& editor, QString copy) {
        editor.buffer_.adoptSpare(std::move(copy), version);
        // With the spare in, input that waited to avoid a copy can run.
        editor.replayWaiting();
    });
}

bool GlassTextEditor::editWouldCopy() const {
    // Below spareFrom characters a copy is cheap, so input never waits for a spare.
    return !readOnly_ && buffer_.size() >= spareFrom && buffer_.editCopies();
}

bool GlassTextEditor::mustWait(bool mayEdit) const {
    // Nothing waits while the queue is being replayed. Otherwise input waits when something is
    // already queued, which keeps the order, when a paste is on its way, or, for input that may
    // edit, when an edit now would copy.
    return !replaying_ && (!waiting_.empty() || pasteReading_ || (mayEdit && editWouldCopy()));
}

// Returns true when the input was queued; its caller must then return without acting.
bool GlassTextEditor::waits(std::function<void()> input, bool mayEdit) {
    if (!mustWait(mayEdit))
        return false;
    waiting_.push_back(std::move(input));
    // Behind a paste on its way, the input runs once the text arrives.
    if (waiting_.size() == 1 && !pasteReading_) {
        prepareSpare();
        waitTimer_->start();
    }
    return true;
}

void GlassTextEditor::replayWaiting(bool force) {
    if (replaying_)
        return;
    while (!waiting_.empty()) {
        // A paste's text cannot be had sooner, not even for a call: what came after it waits for it.
        if (pasteReading_) {
            waitTimer_->stop();
            return;
        }
        // A forced replay skips the copy check, because its caller reads the result right after.
        if (!force && editWouldCopy()) {
            // Nothing on its way (a new text, a spare too small for the grown text): one is started.
            prepareSpare();
            return;
        }
        std::function<void()> input = std::move(waiting_.front());
        waiting_.pop_front();
        // While replaying_ is set, mustWait() is false, so the replayed input runs at once instead
        // of queueing itself again, and a nested replayWaiting() returns.
        replaying_ = true;
        input();
        replaying_ = false;
    }
    // The poll stops once the queue is empty.
    waitTimer_->stop();
}

bool GlassTextEditor::event(QEvent* event) {
    const QEvent::Type type = event->type();
    // Only input that waits is copied: a key or a mouse move otherwise costs no allocation.
    if ((type == QEvent::KeyPress || type == QEvent::InputMethod) && mustWait(true)) {
        // A clone is kept because Qt owns the original event, which ends with this call.
        // shared_ptr makes the lambda copyable, as std::function needs.
        std::shared_ptr<QEvent> later(event->clone());
        if (waits(
                [this, later] {
                    // Accepted before redelivery so that a handler ignoring the key is seen on the
                    // clone.
                    later->accept();
                    QAbstractScrollArea::event(later.get());
                    // A key the editor does not take goes on to its parents, as it would have at once.
                    if (!later->isAccepted() && later->type() == QEvent::KeyPress && parentWidget())
                        QCoreApplication::sendEvent(parentWidget(), later.get());
                },
                true)) {
            // The original is accepted and consumed now, so it does not reach the parent until the
            // replay decides.
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool GlassTextEditor::viewportEvent(QEvent* event) {
    // Presses, moves and releases place the caret and the selection: behind waiting input, they wait too.
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseMove || type == QEvent::MouseButtonDblClick) &&
        mustWait(false)) {
        std::shared_ptr<QEvent> later(event->clone());
        // Mouse input never edits, so it waits only behind queued input or a paste, never for a
        // spare.
        if (waits([this, later] { QAbstractScrollArea::viewportEvent(later.get()); }, false)) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void GlassTextEditor::copyAside(const QString& text, std::function<void(GlassTextEditor&, QString)> done) {
    QPointer<GlassTextEditor> self(this);
    // Room to grow, so that typing into it never makes it move. A block glibc does not map on its own,
    // taken on the worker, would come from the worker's arena and stay resident there once freed: that
    // one is taken here and only filled on the worker.
    const qsizetype room = text.size() + text.size() / 8 + 8192;
    QString copy;
    if (room * static_cast<qsizetype>(sizeof(QChar)) < GlassTextBuffer::ownMappingFrom)
        copy.reserve(room);
    QThreadPool::globalInstance()->start(
        [text, room, copy = std::move(copy), done = std::move(done), self]() mutable {
            // Reserving again on the worker changes nothing when the room was reserved here, and
            // takes the large block otherwise.
            copy.reserve(room);
            // text is captured by value, an implicitly shared snapshot, so the worker reads it
            // while the GUI thread edits its own string.
            copy.append(text);
            // The pool is waited for while the application is taken down, past its QApplication part.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [copy = std::move(copy), done = std::move(done), self]() mutable {
                    // The result runs on the GUI thread through the application object. QPointer
                    // drops it when the editor is gone by then.
                    if (self)
                        done(*self, std::move(copy));
                },
                Qt::QueuedConnection);
        });
}

void GlassTextEditor::readPaste(bool overAll) {
    if (readOnly_)
        return;
    // Until the text lands, input after it waits (see mustWait), so that it runs on what the paste left.
    const std::uint64_t turn = ++pasteTurn_;
    pasteReading_ = true;
    // A reader set from outside may answer later. The QPointer guard drops its answer if the
    // editor has been destroyed by then.
    if (clipboardReader_) {
        clipboardReader_(this,
                         [self = QPointer<GlassTextEditor>(this), turn, overAll](const QString& pasted) {
                             if (self)
                                 self->pasteRead(turn, pasted, overAll);
                         });
        return;
    }
    // text() also reads "text/plain;charset=utf-8", which hasText() does not count; invalid UTF-8 arrives
    // as U+FFFD, as Qt decodes it.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // With no clipboard data the paste is empty, and pasteArrived() only resumes the queue.
    pasteRead(turn, data ? data->text() : QString(), overAll);
}

void GlassTextEditor::pasteRead(std::uint64_t turn, const QString& pasted, bool overAll) {
    // Below spareFrom, the text lands with a null spare, as an ordinary edit.
    if (pasted.size() < spareFrom) {
        pasteArrived(turn, pasted, QString(), overAll);
        return;
    }
    // A big text lands once a copy of it is made on a worker: the copy is the spare the first edit after
    // the paste goes into, while the view model and its worker read the pasted string. (Made after the
    // paste, a key in the meantime would copy megabytes here.)
    copyAside(pasted, [turn, pasted, overAll](GlassTextEditor& editor, QString copy) {
        editor.pasteArrived(turn, pasted, std::move(copy), overAll);
    });
}

void GlassTextEditor::pasteArrived(std::uint64_t turn, const QString& pasted, QString spare, bool overAll) {
    // A text set since replaced what the paste would have gone into.
    if (turn != pasteTurn_ || !pasteReading_)
        return;
    // An empty paste makes no edit, but input queued behind it is still let go.
    pasteReading_ = false;
    // The paste goes first, then the input that came after it.
    if (!pasted.isEmpty())
        waiting_.push_front(
            [this, pasted, spare = std::move(spare), overAll] { landPaste(pasted, spare, overAll); });
    if (!waiting_.empty()) {
        waitTimer_->start();
        replayWaiting();
    }
}

void GlassTextEditor::landPaste(const QString& pasted, const QString& spare, bool overAll) {
    if (readOnly_)
        return;
    // Over all, the paste replaces the whole text; otherwise it replaces the selection, or inserts
    // at the caret.
    const qsizetype from = overAll ? 0 : selectionStart();
    const qsizetype to = overAll ? buffer_.size() : selectionEnd();
    // The copy equals the text only when the paste replaces all of it; otherwise it goes in as an edit does.
    if (spare.isNull() || from != 0 || to != buffer_.size()) {
        edit(from, to, pasted, false);
        return;
    }
    const QString removed = toldRemoved(0, buffer_.size());
    const GlassTextBuffer::Change change = buffer_.replace(0, buffer_.size(), pasted);
    // The copy equals the text just set, so it is adopted at once as a spare of the current
    // version. adoptSpare() also clears the expectation, so any copy still in flight is released
    // when it arrives.
    const std::uint64_t version = buffer_.startSpare();
    buffer_.adoptSpare(spare, version);
    changed(change, change.position + change.insertedLength, removed);
}

void GlassTextEditor::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    // Input methods are turned off while read-only, and the repaint hides the caret, which
    // paintEvent() draws only when editable.
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    viewport()->update();
}

void GlassTextEditor::undo() {
    // Queued as a call to undo() itself. On replay, replaying_ makes waits() false, so it runs.
    if (waits([this] { undo(); }, true))
        return;
    if (readOnly_)
        return;
    // The change is read before undo() so that the text undo takes away (the step's inserted text)
    // can be told first. The caret ends after the restored text.
    if (const auto change = buffer_.undoChange()) {
        const QString removed = toldRemoved(change->position, change->position + change->removedLength);
        buffer_.undo();
        changed(*change, change->position + change->insertedLength, removed);
    }
}

void GlassTextEditor::redo() {
    if (waits([this] { redo(); }, true))
        return;
    if (readOnly_)
        return;
    if (const auto change = buffer_.redoChange()) {
        const QString removed = toldRemoved(change->position, change->position + change->removedLength);
        buffer_.redo();
        changed(*change, change->position + change->insertedLength, removed);
    }
}

void GlassTextEditor::cut() {
    // Reached only when nothing waits, so copy() and deleteSelection() below also run at once.
    if (waits([this] { cut(); }, true))
        return;
    if (readOnly_ || !hasSelection())
        return;
    copy();
    deleteSelection();
}

void GlassTextEditor::copy() {
    // Behind a paste, the selection it leaves is copied.
    if (waits([this] { copy(); }, false))
        return;
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

void GlassTextEditor::paste() {
    // Pasting may edit, so it also waits while an edit would copy, before the clipboard is read.
    if (waits([this] { paste(); }, true))
        return;
    readPaste(false);
}

void GlassTextEditor::pasteOverAll() {
    if (waits([this] { pasteOverAll(); }, true))
        return;
    readPaste(true);
}

void GlassTextEditor::selectAll() {
    // Selecting never edits, so it waits only behind queued input or a paste, and then selects
    // what that input left.
    if (waits([this] { selectAll(); }, false))
        return;
    setSelection(0, buffer_.size());
}

void GlassTextEditor::deleteSelection() {
    // Deleting may edit, so it also waits while an edit would copy.
    if (waits([this] { deleteSelection(); }, true))
        return;
    if (hasSelection())
        edit(selectionStart(), selectionEnd(), QString(), false);
}

// ---- Index ----

bool GlassTextEditor::isIndexing() const {
    return !rows_.isComplete();
}

qreal GlassTextEditor::wrapWidth() const {
    // Never narrower than rows_.advance(), however narrow the viewport.
    return std::max(rows_.advance(), static_cast<qreal>(viewport()->width() - 2 * margin));
}

void GlassTextEditor::restartIndex(qsizetype keepOffset) {
    indexTimer_->stop();
    indexTimer_->setInterval(0);
    // 0 when not wrapping; indexSome() later compares this against wrapWidth() to see whether a
    // scroll bar changed the width.
    indexedWrapWidth_ = wraps_ ? wrapWidth() : 0;
    rows_.setWrapWidth(indexedWrapWidth_);
    rows_.reset();
    // A kept offset above 0 is scrolled to once the index reaches it. Offset 0 scrolls to the top
    // now.
    pendingOffset_ = keepOffset > 0 ? keepOffset : -1;
    if (pendingOffset_ < 0)
        verticalScrollBar()->setValue(0);
    // The first turn reaches past the kept offset by firstTurnLength, so the kept place usually
    // shows after one turn.
    indexSome(keepOffset + firstTurnLength);
}

void GlassTextEditor::indexSome(qsizetype limit) {
    // Marks the turn, so that a resizeEvent() caused by a scroll bar appearing does not restart
    // the index in the middle of it; the width is checked just below instead.
    inIndexTurn_ = true;
    const bool complete = rows_.indexSome(buffer_.text(), limit, turnBudgetMs);
    if (complete)
        indexTimer_->stop();
    else if (!indexTimer_->isActive())
        indexTimer_->start();
    updateScrollBars();
    inIndexTurn_ = false;
    // A scroll bar that came or went with these rows changed the width to wrap at.
    if (wraps_ && wrapWidth() != indexedWrapWidth_) {
        restartIndex(rows_.rowStart(firstVisibleRow()));
        return;
    }
    // The waiting scroll is done once the index is complete or has passed the offset.
    if (pendingOffset_ >= 0 && (rows_.isComplete() || rows_.indexedLength() > pendingOffset_)) {
        verticalScrollBar()->setValue(clampedInt(rows_.rowOf(pendingOffset_)));
        pendingOffset_ = -1;
    }
    viewport()->update();
    // Emitted only on the turn that completes the index.
    if (complete)
        Q_EMIT textShown();
}

void GlassTextEditor::setWrapsAtWidth(bool wraps) {
    if (wraps_ == wraps)
        return;
    wraps_ = wraps;
    // Wrapping hides the horizontal scroll bar and resets it, and re-indexing keeps the first
    // visible row's text in view.
    setHorizontalScrollBarPolicy(wraps ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setValue(0);
    restartIndex(rows_.rowStart(firstVisibleRow()));
}

qsizetype GlassTextEditor::firstVisibleRow() const {
    // The scroll value is a row index, clamped to the last row: during a re-index the bar may
    // still hold a value from the longer index.
    return std::min<qsizetype>(verticalScrollBar()->value(), std::max<qsizetype>(0, rows_.rowCount() - 1));
}

void GlassTextEditor::updateScrollBars() {
    QScrollBar* vertical = verticalScrollBar();
    // Whole rows that fit: with 480 usable pixels and 20 px rows the page is 24, so the range ends
    // at rowCount − 24 and the last row can reach the bottom.
    const qsizetype page = std::max(1, (viewport()->height() - 2 * margin) / rowHeight_);
    vertical->setRange(0, clampedInt(rows_.rowCount() - page));
    vertical->setPageStep(clampedInt(page));
    vertical->setSingleStep(1);
    QScrollBar* horizontal = horizontalScrollBar();
    const int width = viewport()->width();
    horizontal->setRange(
        0, wraps_ ? 0 : std::max(0, static_cast<int>(std::ceil(rows_.widestRow())) + 2 * margin + 2 - width));
    horizontal->setPageStep(std::max(1, width));
    // One horizontal step is four character advances.
    horizontal->setSingleStep(static_cast<int>(std::ceil(rows_.advance() * 4)));
}

qreal GlassTextEditor::rowTop(qsizetype row) const {
    // The vertical scroll is counted in rows, so the row at the bar's value is drawn at the top
    // margin.
    return margin + static_cast<qreal>(row - verticalScrollBar()->value()) * rowHeight_;
}

qreal GlassTextEditor::rowLeft(qsizetype row) const {
    return margin - horizontalScrollBar()->value() + rows_.rowIndent(buffer_.text(), row);
}

void GlassTextEditor::layRow(QTextLayout& layout, qsizetype row) const {
    const auto [start, end] = rows_.rowRange(buffer_.text(), row);
    // Only the row's own slice is laid out. The rows index has already decided where rows break,
    // so the layout line below is made wide enough never to break.
    layout.setText(buffer_.text().sliced(start, end - start));
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTabStopDistance(tabWidth_);
    // Code reads left to right; a right-to-left run inside a row still shows right to left.
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    // The composition is drawn inline on the caret's row, underlined, at the caret's place within
    // the row.
    if (!preedit_.isEmpty() && rows_.rowOf(position_) == row) {
        layout.setPreeditArea(static_cast<int>(position_ - start), preedit_);
        QTextLayout::FormatRange underline;
        underline.start = static_cast<int>(position_ - start);
        underline.length = static_cast<int>(preedit_.size());
        underline.format.setFontUnderline(true);
        layout.setFormats({underline});
    }
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(std::numeric_limits<int>::max() / 4.0);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

// ---- Painting ----

void GlassTextEditor::paintEvent(QPaintEvent*) {
    // Each visible row is laid out and drawn afresh on every paint; nothing is cached between
    // paints.
    QPainter painter(viewport());
    painter.setFont(font());
    const QColor text = VazeGlassTokens::textPrimary();
    painter.setPen(text);
    QColor selection = vedeRirurAccent();
    selection.setAlphaF(0.35F);
    QTextCharFormat selectedFormat;
    selectedFormat.setBackground(selection);
    selectedFormat.setForeground(text);
    const int height = viewport()->height();
    const qsizetype from = selectionStart();
    const qsizetype to = selectionEnd();
    const qsizetype rows = rows_.rowCount();
    const qsizetype caretRow = rows_.rowOf(position_);
    const QString& all = buffer_.text();
    // From the first visible row until a row would start below the viewport.
    for (qsizetype row = verticalScrollBar()->value(); row < rows; ++row) {
        const qreal top = rowTop(row);
        if (top >= height)
            break;
        const auto [start, end] = rows_.rowRange(all, row);
        QTextLayout layout;
        layRow(layout, row);
        const QTextLine line = layout.lineAt(0);
        const qreal left = rowLeft(row);
        QList<QTextLayout::FormatRange> selections;
        // from <= end also takes a selection that starts right at the row's end, so a selected
        // break alone still gets its marker.
        if (to > start && from <= end && from < to) {
            QTextLayout::FormatRange range;
            range.start = static_cast<int>(std::max(from, start) - start);
            range.length = static_cast<int>(std::min(to, end) - std::max(from, start));
            range.format = selectedFormat;
            selections.append(range);
            // A selected line break shows as half a character past the row's end.
            if (to > end && rows_.rowNext(all, row) > end)
                painter.fillRect(QRectF(left + line.naturalTextWidth(), top, rows_.advance() / 2, rowHeight_),
                                 selection);
        }
        layout.draw(&painter, QPointF(left, top), selections);
        // The caret shows only with focus, in its visible blink phase, and when editable. During
        // composition it sits at the input method's cursor within the preedit.
        if (row == caretRow && hasFocus() && caretShown_ && !readOnly_) {
            const int cursor =
                static_cast<int>(position_ - start) + (preedit_.isEmpty() ? 0 : preeditCursor_);
            const qreal x = left + line.cursorToX(cursor);
            painter.fillRect(QRectF(std::round(x), top, 1.5, rowHeight_), text);
        }
    }
}

void GlassTextEditor::scrollContentsBy(int, int) {
    // Painting reads the scroll values directly, so a scroll repaints the whole viewport instead
    // of moving pixels.
    viewport()->update();
}

void GlassTextEditor::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // During an index turn indexSome() checks the wrap width itself when the turn ends.
    if (inIndexTurn_)
        return;
    if (wraps_ && wrapWidth() != indexedWrapWidth_)
        restartIndex(rows_.rowCount() > 0 ? rows_.rowStart(firstVisibleRow()) : 0);
    else
        updateScrollBars();
}

void GlassTextEditor::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // A new font changes row height, advances and every row break, so the index restarts and
        // keeps the first visible row's start.
        readFontMetrics();
        restartIndex(rows_.rowCount() > 0 ? rows_.rowStart(firstVisibleRow()) : 0);
    }
}

// ---- Caret and selection ----

qsizetype GlassTextEditor::boundedOffset(qsizetype offset) const {
    // For "a\r\nb", offset 2 (between CR and LF) becomes 1. An offset between a high and a low
    // surrogate moves back to the high one.
    const QString& all = buffer_.text();
    offset = std::clamp<qsizetype>(offset, 0, all.size());
    // Never inside a surrogate pair or a CR LF.
    if (offset > 0 && offset < all.size() &&
        ((all.at(offset).isLowSurrogate() && all.at(offset - 1).isHighSurrogate()) ||
         (all.at(offset) == u'\n' && all.at(offset - 1) == u'\r')))
        --offset;
    return offset;
}

QString GlassTextEditor::selectedText() const {
    // Start and end are already bounded, so the slice is always in range.
    return buffer_.text().sliced(selectionStart(), selectionEnd() - selectionStart());
}

void GlassTextEditor::setCursorPosition(qsizetype offset) {
    setSelection(offset, offset);
}

void GlassTextEditor::setSelection(qsizetype anchor, qsizetype position) {
    anchor_ = boundedOffset(anchor);
    const qsizetype before = position_;
    position_ = boundedOffset(position);
    goalX_ = -1;
    // Moving the caret ends the typed undo step, so typing after a move starts a new step.
    buffer_.closeTypingStep();
    ensureCaretVisible();
    restartBlink();
    viewport()->update();
    notifyCaret();
    // The signal fires only when the caret moved, not for an anchor-only change.
    if (before != position_)
        Q_EMIT cursorPositionChanged();
}

void GlassTextEditor::moveCaret(qsizetype position, bool extend) {
    // goalX_ survives the move, so repeated up and down keys keep the column from which they
    // started.
    const qreal goal = goalX_;
    setSelection(extend ? anchor_ : position, position);
    goalX_ = goal;
}

void GlassTextEditor::notifyCaret() {
    GlassTextAccessibleBase::notifyCaret(this, selectionStart(), selectionEnd(), position_);
}

void GlassTextEditor::restartBlink() {
    caretShown_ = true;
    if (hasFocus())
        blinkTimer_->start();
}

void GlassTextEditor::ensureCaretVisible() {
    // A caret beyond the indexed part is scrolled to later, once indexSome() has indexed its row.
    if (!rows_.isComplete() && position_ > rows_.indexedLength()) {
        pendingOffset_ = position_;
        return;
    }
    // The caret placed last is what shows: a place still waiting for its row (an earlier caret's, or the
    // top row kept through a re-index) would take the view away from it once indexed.
    pendingOffset_ = -1;
    const qsizetype row = rows_.rowOf(position_);
    QScrollBar* vertical = verticalScrollBar();
    const qsizetype page = std::max(1, (viewport()->height() - 2 * margin) / rowHeight_);
    // The view scrolls only as far as needed to bring the caret's row into view, at the top or the
    // bottom.
    if (row < vertical->value())
        vertical->setValue(clampedInt(row));
    else if (row >= vertical->value() + page)
        vertical->setValue(clampedInt(row - page + 1));
    if (wraps_)
        return;
    QScrollBar* horizontal = horizontalScrollBar();
    const int x = caretRect(position_).x() + horizontal->value();
    const int width = viewport()->width();
    // Horizontally the view jumps a quarter of its width past the margin, so the caret does not
    // sit at the edge.
    if (x - margin < horizontal->value())
        horizontal->setValue(std::max(0, x - margin - width / 4));
    else if (x + margin > horizontal->value() + width)
        horizontal->setValue(x + margin - width + width / 4);
}

QRect GlassTextEditor::caretRect(qsizetype offset, bool afterPreedit) const {
    if (rows_.rowCount() <= 0)
        return QRect(margin, margin, 1, rowHeight_);
    const qsizetype row = rows_.rowOf(offset);
    const auto [start, end] = rows_.rowRange(buffer_.text(), row);
    QTextLayout layout;
    layRow(layout, row);
    // An offset is clamped into its row. afterPreedit moves the caret to the input method's cursor
    // inside the composition.
    int cursor = static_cast<int>(std::clamp(offset, start, end) - start);
    if (afterPreedit && offset == position_ && !preedit_.isEmpty())
        cursor += preeditCursor_;
    const qreal x = rowLeft(row) + layout.lineAt(0).cursorToX(cursor);
    return QRectF(x, rowTop(row), 1, rowHeight_).toAlignedRect();
}

QRect GlassTextEditor::characterBox(qsizetype offset) const {
    // A row partly in view at the bottom is shown too.
    const qsizetype shown = std::max(1, (viewport()->height() - 2 * margin) / rowHeight_) + 1;
    const GlassTextRows::Place place = rows_.placeIn(buffer_.text(), offset, firstVisibleRow(), shown);
    // An offset outside the shown rows gets an empty box, which the accessible interface reports
    // as no rectangle.
    if (place.row < 0)
        return {};
    return QRectF(rowLeft(place.row) + place.x, rowTop(place.row), std::max<qreal>(1, place.width),
                  rowHeight_)
        .toAlignedRect();
}

QPoint GlassTextEditor::pointAt(qsizetype offset) const {
    const QRect caret = caretRect(offset);
    return QPoint(caret.x(), caret.y() + rowHeight_ / 2);
}

qsizetype GlassTextEditor::offsetAt(QPoint point) const {
    const qsizetype rows = rows_.rowCount();
    if (rows <= 0)
        return 0;
    // floor keeps points above the top margin negative: y one pixel above the margin gives −1, the
    // row before the first visible one. The result is then clamped to the real rows.
    const auto step = static_cast<qsizetype>(std::floor(static_cast<qreal>(point.y() - margin) / rowHeight_));
    const qsizetype row = std::clamp<qsizetype>(verticalScrollBar()->value() + step, 0, rows - 1);
    const auto [start, end] = rows_.rowRange(buffer_.text(), row);
    QTextLayout layout;
    layRow(layout, row);
    const int cursor =
        layout.lineAt(0).xToCursor(point.x() - rowLeft(row), QTextLine::CursorBetweenCharacters);
    // Snapped by boundedOffset(), so a click never lands inside a surrogate pair or a CR LF.
    return boundedOffset(start + std::clamp<qsizetype>(cursor, 0, end - start));
}

qsizetype GlassTextEditor::moved(qsizetype from, Unit unit, bool forward) {
    const QString& all = buffer_.text();
    const qsizetype size = all.size();
    auto isWord = [&all, size](qsizetype at) { return at >= 0 && at < size && isWordCharacter(all.at(at)); };
    switch (unit) {
    case Unit::character:
        if (forward) {
            // Forward, CR LF is stepped over as one, and a high surrogate takes its low half too:
            // both give +2.
            if (from >= size)
                return size;
            return boundedOffset(from + std::max<qsizetype>(1, GlassTextRows::breakLength(all, from)) +
                                 (all.at(from).isHighSurrogate() ? 1 : 0));
        }
        if (from <= 0)
            return 0;
        // Backward one unit, then boundedOffset() steps out of a pair or a CR LF: from 3 in
        // "x\r\n", offset 2 becomes 1.
        return boundedOffset(from - 1);
    case Unit::word: {
        qsizetype at = from;
        // Forward skips the rest of the current word and then the non-word run, ending at the next
        // word's start. Backward skips non-word characters and then the word, ending at its start.
        if (forward) {
            while (at < size && isWord(at))
                ++at;
            while (at < size && !isWord(at))
                ++at;
        } else {
            while (at > 0 && !isWord(at - 1))
                --at;
            while (at > 0 && isWord(at - 1))
                --at;
        }
        return at;
    }
    case Unit::row: {
        const auto [start, end] = rows_.rowRange(all, rows_.rowOf(from));
        // Row ends are the visual row's, which differ from the line's when wrapping.
        return forward ? end : start;
    }
    case Unit::line: {
        qsizetype at = from;
        // Forward stops on the next break; backward stops just after the previous break.
        if (forward) {
            while (at < size && !GlassTextRows::isBreak(all.at(at)))
                ++at;
        } else {
            while (at > 0 && !GlassTextRows::isBreak(all.at(at - 1)))
                --at;
        }
        return at;
    }
    case Unit::page:
    case Unit::document:
        // Document goes to either end of the text. Page is handled by keyPressEvent(), which never
        // calls this with it.
        break;
    }
    return forward ? size : 0;
}

void GlassTextEditor::selectWordAt(qsizetype offset) {
    const QString& all = buffer_.text();
    const qsizetype size = all.size();
    auto isWord = [&all, size](qsizetype at) { return at >= 0 && at < size && isWordCharacter(all.at(at)); };
    qsizetype from = offset;
    // Past a line's last character, the word that ends the line counts.
    const bool pastLine = offset >= size || GlassTextRows::isBreak(all.at(offset));
    if (pastLine && isWord(offset - 1))
        --from;
    qsizetype to = from;
    if (isWord(from)) {
        while (isWord(from - 1))
            --from;
        while (isWord(to))
            ++to;
    } else if (!pastLine) {
        to = moved(from, Unit::character, true);
    }
    setSelection(from, to);
}

void GlassTextEditor::selectLineAt(qsizetype offset) {
    const QString& all = buffer_.text();
    const qsizetype start = moved(offset, Unit::line, false);
    qsizetype end = moved(offset, Unit::line, true);
    // The line's break is included, so the next line starts where the selection ends. The last
    // line, with no break, ends at the text's end.
    end += GlassTextRows::breakLength(all, end);
    setSelection(start, end);
}

// ---- Input ----

void GlassTextEditor::keyPressEvent(QKeyEvent* event) {
    struct Move {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        Unit unit;
        bool forward;
    };
    // Previous and next line map to Unit::page; the page handling below uses a step of one row for
    // them.
    static const Move moves[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Unit::character, true},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Unit::character, false},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, Unit::word, true},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, Unit::word, false},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Unit::row, false},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, Unit::row, true},
        {QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock, Unit::line, false},
        {QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock, Unit::line, true},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Unit::document, false},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Unit::document, true},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Unit::page, true},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Unit::page, false},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Unit::page, true},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Unit::page, false},
    };
    // Tab types a tab; Ctrl+Tab and Ctrl+Shift+Tab move the focus on and back, as Qt's own editors let
    // them. Behind a paste on its way this waits its turn like any other key (see event()).
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    // Ctrl without Alt or Meta on Tab or Backtab moves focus: Ctrl+Tab forward, Ctrl+Shift+Tab
    // (Backtab) back.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (modifiers & Qt::ControlModifier) && !(modifiers & (Qt::AltModifier | Qt::MetaModifier))) {
        QAbstractScrollArea::focusNextPrevChild(event->key() == Qt::Key_Tab &&
                                                !(modifiers & Qt::ShiftModifier));
        event->accept();
        return;
    }
    for (const Move& move : moves) {
        // The select sequence is tested first, so a shifted key extends the selection from the
        // anchor.
        const bool extend = event->matches(move.select);
        if (!extend && !event->matches(move.move))
            continue;
        if (move.unit == Unit::page) {
            // Up and down (one row) or a page: to the row above or below at the same x.
            const bool page =
                move.move == QKeySequence::MoveToNextPage || move.move == QKeySequence::MoveToPreviousPage;
            // A page step is as many rows as fit, like the scroll bar's page.
            const qsizetype step = page ? std::max(1, (viewport()->height() - 2 * margin) / rowHeight_) : 1;
            const qsizetype row = rows_.rowOf(position_);
            const qsizetype target = row + (move.forward ? step : -step);
            if (goalX_ < 0)
                goalX_ = caretRect(position_).x();
            // Beyond the first or last row, the caret goes to the start or the end of the text.
            if (target < 0 || target >= rows_.rowCount()) {
                moveCaret(target < 0 ? 0 : buffer_.size(), extend);
            } else {
                // A page key scrolls the view by the same step, so the caret keeps its place on
                // the screen. One row up or down does not scroll here; ensureCaretVisible()
                // follows the caret instead.
                verticalScrollBar()->setValue(
                    clampedInt(verticalScrollBar()->value() + (page ? (move.forward ? step : -step) : 0)));
                moveCaret(offsetAt(QPoint(static_cast<int>(goalX_), static_cast<int>(rowTop(target)) + 1)),
                          extend);
            }
        } else if (!extend && hasSelection() && move.unit == Unit::character) {
            // A left or right key without Shift collapses a selection to its nearer end instead of
            // moving.
            setCursorPosition(move.forward ? selectionEnd() : selectionStart());
        } else {
            setSelection(extend ? anchor_ : moved(position_, move.unit, move.forward),
                         moved(position_, move.unit, move.forward));
        }
        event->accept();
        return;
    }
    // These commands come before the read-only check, so copy and select all still work read-only.
    // Undo, redo, cut and paste check read-only themselves.
    if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::Undo) {
        undo();
    } else if (event == QKeySequence::Redo ||
               (event->key() == Qt::Key_Y && event->modifiers() == Qt::ControlModifier)) {
        redo();
    } else if (event == QKeySequence::Cut) {
        cut();
    } else if (event == QKeySequence::Paste) {
        paste();
    } else if (readOnly_) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    } else if (event == QKeySequence::DeleteStartOfWord || event == QKeySequence::DeleteEndOfWord) {
        const bool forward = event == QKeySequence::DeleteEndOfWord;
        if (hasSelection())
            deleteSelection();
        else
            edit(forward ? position_ : moved(position_, Unit::word, false),
                 forward ? moved(position_, Unit::word, true) : position_, QString(), false);
    } else if (event->key() == Qt::Key_Backspace &&
               !(event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        if (hasSelection())
            deleteSelection();
        else
            edit(moved(position_, Unit::character, false), position_, QString(), false);
    } else if (event == QKeySequence::Delete) {
        if (hasSelection())
            deleteSelection();
        else
            edit(position_, moved(position_, Unit::character, true), QString(), false);
    } else if (event == QKeySequence::InsertParagraphSeparator ||
               event == QKeySequence::InsertLineSeparator) {
        // Enter types the kind of break the text already uses, not always "\n".
        edit(selectionStart(), selectionEnd(), typedBreak(selectionEnd()), false);
    } else {
        const QString typed = event->text();
        // Ctrl with Alt still types, as AltGr can arrive as that pair. Ctrl alone is left to
        // shortcuts.
        const bool command = modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier);
        // Printable means a tab or anything from U+0020 up, except DEL.
        const bool printable = !typed.isEmpty() && (typed.at(0) == u'\t' || typed.at(0).unicode() >= 0x20) &&
                               typed.at(0).unicode() != 0x7f;
        if (command || !printable) {
            QAbstractScrollArea::keyPressEvent(event);
            return;
        }
        // Marked as typing, so it may join the previous typed undo step.
        edit(selectionStart(), selectionEnd(), typed, true);
    }
    event->accept();
}

QString GlassTextEditor::typedBreak(qsizetype at) const {
    // The text keeps one kind of line break where it has one: the break that ends this line, else its first.
    const QString& current = text();
    // In a text whose lines end in CR LF, Enter types CR LF. In a text with no break at all, it
    // types "\n".
    qsizetype found = GlassTextRows::nextBreak(current, at, current.size());
    if (found < 0)
        found = GlassTextRows::nextBreak(current, 0, at);
    if (found < 0)
        return QStringLiteral("\n");
    return current.sliced(found, GlassTextRows::breakLength(current, found));
}

bool GlassTextEditor::focusNextPrevChild(bool next) {
    // Tab types a tab into an editable text.
    return readOnly_ ? QAbstractScrollArea::focusNextPrevChild(next) : false;
}

void GlassTextEditor::inputMethodEvent(QInputMethodEvent* event) {
    if (readOnly_) {
        // Ignored while read-only, so the event is left to others.
        event->ignore();
        return;
    }
    const QString& commit = event->commitString();
    if (!commit.isEmpty() || event->replacementLength() > 0) {
        qsizetype from = selectionStart();
        qsizetype to = selectionEnd();
        // A replacement is counted from the caret, as Qt's input method events give it, and
        // snapped to character boundaries.
        if (event->replacementLength() > 0 || event->replacementStart() != 0) {
            from = boundedOffset(position_ + event->replacementStart());
            to = boundedOffset(from + event->replacementLength());
        }
        // A commit is marked as typing and may join the typed undo step.
        edit(from, to, commit, true);
    }
    preedit_ = event->preeditString();
    // The composition cursor defaults to its end, unless a Cursor attribute places it, clamped
    // into the preedit.
    preeditCursor_ = static_cast<int>(preedit_.size());
    for (const QInputMethodEvent::Attribute& attribute : event->attributes())
        if (attribute.type == QInputMethodEvent::Cursor)
            preeditCursor_ = std::clamp(attribute.start, 0, static_cast<int>(preedit_.size()));
    viewport()->update();
    event->accept();
}

QVariant GlassTextEditor::inputMethodQuery(Qt::InputMethodQuery query) const {
    const QString& all = buffer_.text();
    // The text around the caret an input method may read: the caret's line, at most 1000 characters on
    // either side.
    const qsizetype lineStart =
        std::max(position_ - 1000, const_cast<GlassTextEditor*>(this)->moved(position_, Unit::line, false));
    const qsizetype lineEnd =
        std::min(position_ + 1000, const_cast<GlassTextEditor*>(this)->moved(position_, Unit::line, true));
    switch (query) {
    case Qt::ImEnabled:
        return !readOnly_;
    case Qt::ImCursorRectangle:
        return QRectF(caretRect(position_, true).translated(viewport()->pos()));
    case Qt::ImFont:
        return font();
    case Qt::ImCursorPosition:
        // Positions are counted from the window's start, matching ImSurroundingText.
        return static_cast<int>(position_ - lineStart);
    case Qt::ImAnchorPosition:
        return static_cast<int>(std::clamp(anchor_, lineStart, lineEnd) - lineStart);
    case Qt::ImSurroundingText:
        return all.sliced(lineStart, lineEnd - lineStart);
    case Qt::ImCurrentSelection:
        return selectedText();
    case Qt::ImAbsolutePosition:
        return static_cast<qlonglong>(position_);
    case Qt::ImTextBeforeCursor:
        return all.sliced(lineStart, position_ - lineStart);
    case Qt::ImTextAfterCursor:
        return all.sliced(position_, lineEnd - position_);
    case Qt::ImHints:
        return static_cast<int>(Qt::ImhMultiLine);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void GlassTextEditor::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    lastMouse_ = event->position().toPoint();
    const qsizetype offset = offsetAt(lastMouse_);
    // A press within the double-click interval after a double-click selects the whole line.
    const bool triple =
        lastDoubleClickMs_ >= 0 && QDateTime::currentMSecsSinceEpoch() - lastDoubleClickMs_ <
                                       QGuiApplication::styleHints()->mouseDoubleClickInterval();
    lastDoubleClickMs_ = -1;
    if (triple) {
        selectUnit_ = Unit::line;
        selectLineAt(offset);
    } else {
        selectUnit_ = Unit::character;
        // Shift extends the selection from the current anchor; otherwise the press places the
        // caret.
        moveCaret(offset, event->modifiers().testFlag(Qt::ShiftModifier));
    }
    // The origin is kept so that a drag by word or line selects whole units from where the press
    // was.
    selectOrigin_ = offset;
    selecting_ = true;
}

void GlassTextEditor::mouseMoveEvent(QMouseEvent* event) {
    if (!selecting_ || !event->buttons().testFlag(Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    lastMouse_ = event->position().toPoint();
    // Runs at once for this move. Outside the viewport, the timer repeats it every 40 ms while the
    // pointer is still.
    autoScroll();
    if (viewport()->rect().contains(lastMouse_))
        autoScrollTimer_->stop();
    else if (!autoScrollTimer_->isActive())
        autoScrollTimer_->start();
}

void GlassTextEditor::autoScroll() {
    // The pointer's last place is not known until the moves waiting behind an edit or a paste have run.
    if (mustWait(false))
        return;
    const QRect area = viewport()->rect();
    if (lastMouse_.y() < area.top())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (lastMouse_.y() > area.bottom())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (lastMouse_.x() < area.left())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (lastMouse_.x() > area.right())
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    const qsizetype offset = offsetAt(lastMouse_);
    if (selectUnit_ == Unit::character) {
        moveCaret(offset, true);
        return;
    }
    // Whole words or lines from where the press was to where the pointer is.
    auto range = [this](qsizetype at) {
        const qsizetype keepAnchor = anchor_;
        const qsizetype keepPosition = position_;
        if (selectUnit_ == Unit::word)
            selectWordAt(at);
        else
            selectLineAt(at);
        const std::pair<qsizetype, qsizetype> found{selectionStart(), selectionEnd()};
        anchor_ = keepAnchor;
        position_ = keepPosition;
        return found;
    };
    const auto origin = range(selectOrigin_);
    const auto current = range(offset);
    // Dragging forward selects from the origin unit's start to the current unit's end. Dragging
    // back selects from the origin's end to the current unit's start.
    if (offset >= selectOrigin_)
        setSelection(origin.first, current.second);
    else
        setSelection(origin.second, current.first);
}

void GlassTextEditor::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    // Ends the drag, so later moves no longer select, and stops any auto-scroll.
    selecting_ = false;
    autoScrollTimer_->stop();
}

void GlassTextEditor::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    lastMouse_ = event->position().toPoint();
    selectOrigin_ = offsetAt(lastMouse_);
    selectWordAt(selectOrigin_);
    selectUnit_ = Unit::word;
    selecting_ = true;
    // Recorded so that a press soon after counts as a triple click.
    lastDoubleClickMs_ = QDateTime::currentMSecsSinceEpoch();
}

void GlassTextEditor::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    // The caret shows at once on focus and blinks; on focus out the timer stops.
    restartBlink();
    viewport()->update();
}

void GlassTextEditor::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    blinkTimer_->stop();
    viewport()->update();
}

QMenu* GlassTextEditor::makeContextMenu(QWidget* parent) {
    VazeTextFieldActions field;
    // The states are read when the menu is made and are not updated while it is open.
    field.editable = !readOnly_;
    field.undoAvailable = isUndoAvailable();
    field.redoAvailable = isRedoAvailable();
    field.hasSelection = hasSelection();
    field.hasText = !text().isEmpty();
    field.undo = [this] { undo(); };
    field.redo = [this] { redo(); };
    field.cut = [this] { cut(); };
    field.copy = [this] { copy(); };
    // The same ordered path as Ctrl+V: input after it waits for its text.
    field.paste = [this] { paste(); };
    field.remove = [this] { deleteSelection(); };
    field.selectAll = [this] { selectAll(); };
    return vazeGlassTextMenu(field, parent);
}

void GlassTextEditor::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = makeContextMenu(this);
    // The menu deletes itself once closed, as popup() does not wait for it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
