/*
 * Holds an editable QString with an undo and redo history of replacement steps, and a version
 * counter that every change raises. When another holder shares the text, an edit would force a
 * full copy. Instead, the buffer keeps up to maximumSpares older copies and a log of the changes
 * they lack, and brings a free copy up to date by replaying that log. startSpare and adoptSpare
 * bracket handing a copy out: while one is expected every change is logged. remember trims the log
 * to what the furthest-behind spare needs.
 */
#include "GlassTextBuffer.h"

#include <algorithm>
#include <cstring>

namespace {

// Earlier versions kept for reuse, and how much they may lag before they are not worth replaying.
constexpr std::size_t maximumSpares = 2;
// A spare lagging by more changes than this is dropped.
constexpr std::size_t maximumPending = 64;
// Once logged inserted characters exceed 1 048 576, every spare and the whole log are dropped.
constexpr qsizetype maximumPendingCharacters = 1 << 20;

} // namespace

// The version rises and the spares go because no logged change leads from them to this text.
void GlassTextBuffer::setText(const QString& text) {
    text_ = text;
    dropSpares();
    ++version_;
    clearHistory();
}

void GlassTextBuffer::clearHistory() {
    undo_.clear();
    redo_.clear();
    // shrink_to_fit also releases the vectors' memory, not just their steps.
    undo_.shrink_to_fit();
    redo_.shrink_to_fit();
    typingOpen_ = false;
}

std::uint64_t GlassTextBuffer::startSpare() {
    spareExpected_ = true;
    return version_;
}

// behind counts the changes made since startSpare returned version. Example: version 10 is handed
// out and three edits are logged, giving version 13. behind 3 fits a log of 3, so the copy is
// kept. A whole-text replace in between empties the log while raising the version, so behind
// exceeds the log and the copy is dropped.
void GlassTextBuffer::adoptSpare(QString copy, std::uint64_t version) {
    spareExpected_ = false;
    const std::uint64_t behind = version_ - version;
    if (behind > pending_.size() || spares_.size() >= maximumSpares) {
        remember(-1, 0, {});
        return;
    }
    spares_.push_back({std::move(copy), static_cast<std::size_t>(behind)});
    remember(-1, 0, {});
}

void GlassTextBuffer::dropSpares() {
    spareExpected_ = false;
    spares_.clear();
    pending_.clear();
    pendingCharacters_ = 0;
}

GlassTextBuffer::Change GlassTextBuffer::replace(qsizetype from, qsizetype to, const QString& inserted,
                                                 bool typing) {
    // Out-of-range positions are clamped, and to never precedes from.
    from = std::clamp<qsizetype>(from, 0, text_.size());
    to = std::clamp<qsizetype>(to, from, text_.size());
    redo_.clear();
    // Typing joins the last step only as a pure insertion at the end of that step's inserted text,
    // with no newline. Example: typing a at 5, then b at 6, makes one step inserting ab at 5,
    // which one undo removes.
    const bool joins = typing && typingOpen_ && from == to && !undo_.empty() &&
                       undo_.back().position + undo_.back().inserted.size() == from &&
                       !inserted.contains(u'\n');
    if (joins) {
        apply(from, 0, inserted, nullptr);
        undo_.back().inserted += inserted;
    } else {
        Step step{from, {}, inserted};
        apply(from, to - from, inserted, &step.removed);
        undo_.push_back(std::move(step));
    }
    // Any non-typing edit closes the run, so typing after it starts a new step.
    typingOpen_ = typing;
    return {from, to - from, inserted.size()};
}

std::optional<GlassTextBuffer::Change> GlassTextBuffer::undo() {
    if (undo_.empty())
        return std::nullopt;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    typingOpen_ = false;
    // Removes the step's inserted text and puts back what it removed; the returned Change reports
    // those lengths the other way round.
    apply(step.position, step.inserted.size(), step.removed, nullptr);
    const Change change{step.position, step.inserted.size(), step.removed.size()};
    redo_.push_back(std::move(step));
    return change;
}

std::optional<GlassTextBuffer::Change> GlassTextBuffer::redo() {
    if (redo_.empty())
        return std::nullopt;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    typingOpen_ = false;
    apply(step.position, step.removed.size(), step.inserted, nullptr);
    const Change change{step.position, step.removed.size(), step.inserted.size()};
    undo_.push_back(std::move(step));
    return change;
}

// apply calls this only on unshared strings, so data() makes no copy. Growing resizes before
// moving the tail right, and shrinking truncates after moving it left, so the tail is never cut.
// Example: abcdef, position 1, remove 2, insert WXYZ: the size becomes 8 and def moves from 3 to
// 5, giving aWXYZdef.
void GlassTextBuffer::applyInPlace(QString& text, qsizetype position, qsizetype removedLength,
                                   QStringView inserted) {
    const qsizetype oldSize = text.size();
    const qsizetype newSize = oldSize - removedLength + inserted.size();
    const qsizetype tail = oldSize - position - removedLength;
    if (newSize > text.capacity())
        text.reserve(newSize + newSize / 8 + 4096);
    if (newSize > oldSize)
        text.resize(newSize);
    QChar* data = text.data();
    if (inserted.size() != removedLength)
        std::memmove(data + position + inserted.size(), data + position + removedLength,
                     static_cast<std::size_t>(tail) * sizeof(QChar));
    if (!inserted.isEmpty())
        std::memcpy(data + position, inserted.data(),
                    static_cast<std::size_t>(inserted.size()) * sizeof(QChar));
    if (newSize < oldSize)
        text.truncate(newSize);
}

void GlassTextBuffer::apply(qsizetype position, qsizetype removedLength, const QString& inserted,
                            QString* removed) {
    // The whole text replaced (a paste over everything, a formatted result, an undo of either): the two
    // strings change places, shared, with no copy.
    if (position == 0 && removedLength == text_.size()) {
        if (removed)
            *removed = text_;
        text_ = inserted;
        dropSpares();
        ++version_;
        return;
    }
    if (removed)
        *removed = text_.sliced(position, removedLength);
    // An unshared text_ can be edited in place with no copy.
    if (text_.isDetached()) {
        applyInPlace(text_, position, removedLength, inserted);
        remember(position, removedLength, inserted);
        return;
    }
    // A snapshot holds the text: bring a spare nobody holds up to date instead.
    for (auto spare = spares_.begin(); spare != spares_.end(); ++spare) {
        if (!spare->text.isDetached())
            continue;
        // The spare lacks the last behind logged changes; replaying them in order, then this
        // change, makes it equal to the new text.
        for (std::size_t i = pending_.size() - spare->behind; i < pending_.size(); ++i)
            applyInPlace(spare->text, pending_[i].position, pending_[i].removedLength, pending_[i].inserted);
        applyInPlace(spare->text, position, removedLength, inserted);
        std::swap(text_, spare->text);
        // The spare now holds the version just before this change.
        spare->behind = 0;
        remember(position, removedLength, inserted);
        return;
    }
    // None free (a worker still reads them): one copy, and the old version becomes a spare.
    QString fresh;
    const qsizetype newSize = text_.size() - removedLength + inserted.size();
    fresh.reserve(newSize + newSize / 8 + 4096);
    fresh.append(QStringView(text_).first(position));
    fresh.append(inserted);
    fresh.append(QStringView(text_).sliced(position + removedLength));
    // With every slot taken, the spare furthest behind is evicted.
    if (spares_.size() >= maximumSpares)
        spares_.erase(std::max_element(spares_.begin(), spares_.end(),
                                       [](const Spare& a, const Spare& b) { return a.behind < b.behind; }));
    // The old text, still shared with its reader, becomes a spare at behind 0; remember below
    // raises that to 1.
    spares_.push_back({std::move(text_), 0});
    text_ = std::move(fresh);
    remember(position, removedLength, inserted);
}

void GlassTextBuffer::remember(qsizetype position, qsizetype removedLength, const QString& inserted) {
    // A negative position records no change and only trims. With no spare held or expected, no log
    // is needed.
    if (position >= 0) {
        ++version_;
        if (spares_.empty() && !spareExpected_) {
            pending_.clear();
            pendingCharacters_ = 0;
            return;
        }
        pending_.push_back({position, removedLength, inserted});
        pendingCharacters_ += inserted.size();
        // Every spare lacks this change too.
        for (Spare& spare : spares_)
            ++spare.behind;
    }
    // While a copy is out, its lag is unknown, so the whole log is kept.
    if (spareExpected_)
        return;
    // A spare too far behind costs more to replay than it saves.
    std::erase_if(spares_, [](const Spare& spare) { return spare.behind > maximumPending; });
    std::size_t needed = 0;
    for (const Spare& spare : spares_)
        needed = std::max(needed, spare.behind);
    // Only the last needed entries can be replayed by any spare. Example: a log of 5 with spares
    // behind 2 and 3 gives needed 3, so the first 2 entries go.
    if (needed < pending_.size()) {
        qsizetype dropped = 0;
        for (std::size_t i = 0; i < pending_.size() - needed; ++i)
            dropped += pending_[i].inserted.size();
        pending_.erase(pending_.begin(),
                       pending_.begin() + static_cast<std::ptrdiff_t>(pending_.size() - needed));
        pendingCharacters_ -= dropped;
    }
    if (pendingCharacters_ > maximumPendingCharacters || spares_.empty()) {
        spares_.clear();
        pending_.clear();
        pendingCharacters_ = 0;
    }
}
