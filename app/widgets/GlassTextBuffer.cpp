#include "widgets/GlassTextBuffer.h"

#include "widgets/GlassTextRows.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

// Earlier versions kept for reuse, and how wide their window may grow before they are not worth it.
constexpr std::size_t maximumSpares = 2;
constexpr qsizetype maximumWindow = 1 << 20;
// Room a spare keeps past the text's size, so that typing does not make it grow.
constexpr qsizetype spareSlack = 4096;

// Strings of at least this many characters are counted once however many steps hold them (a text replaced
// whole is the inserted text of one step and the removed text of the next) and not at all while a buffer
// shows them; shorter ones are counted for each step.
constexpr qsizetype countedOnceFrom = 4096;

// Every buffer alive, whose histories share the budget, and the steps made so far by all of them.
std::vector<GlassTextBuffer*>& allBuffers() {
    static std::vector<GlassTextBuffer*> buffers;
    return buffers;
}

std::uint64_t nextStep() {
    static std::uint64_t made = 0;
    return ++made;
}

// Whether an edit's piece may hold a line break. A long piece is not read (one line of megabytes has no
// break to stop at): taken as if it did, which costs the rows only a wider re-measure, and a piece that
// long is indexed again from its start anyway.
bool mayHoldBreak(const QString& piece) {
    constexpr qsizetype readsAtMost = 4096;
    return piece.size() > readsAtMost || GlassTextRows::holdsBreak(piece);
}

} // namespace

// What the histories of all buffers hold, each string once, and what dropping a step gives back.
class GlassTextBuffer::Tally {
public:
    Tally() {
        for (const GlassTextBuffer* buffer : allBuffers())
            if (buffer->text_.size() >= countedOnceFrom)
                shown_.insert(buffer->text_.constData());
        for (const GlassTextBuffer* buffer : allBuffers())
            for (const std::deque<Step>* steps : {&buffer->undo_, &buffer->redo_})
                for (const Step& step : *steps) {
                    count(step.removed, 1);
                    count(step.inserted, 1);
                }
    }

    qsizetype held() const { return held_; }

    void drop(const Step& step) {
        count(step.removed, -1);
        count(step.inserted, -1);
    }

private:
    void count(const QString& text, int holders) {
        if (text.size() < countedOnceFrom) {
            held_ += holders * text.size();
            return;
        }
        if (shown_.contains(text.constData()))
            return;
        int& count = holders_[text.constData()];
        if ((count == 0) != (count + holders == 0))
            held_ += holders * text.size();
        count += holders;
    }

    std::unordered_set<const QChar*> shown_;
    std::unordered_map<const QChar*, int> holders_;
    qsizetype held_ = 0;
};

GlassTextBuffer::GlassTextBuffer() {
    allBuffers().push_back(this);
}

GlassTextBuffer::~GlassTextBuffer() {
    std::erase(allBuffers(), this);
}

qsizetype GlassTextBuffer::heldByHistory() {
    return Tally().held();
}

void GlassTextBuffer::keepHistoriesWithinBudget(const Step& kept) {
    Tally tally;
    while (tally.held() > historyBudget) {
        // The oldest step a history can let go of: the first of an undo list, or the last to be redone.
        std::deque<Step>* oldest = nullptr;
        for (GlassTextBuffer* buffer : allBuffers())
            for (std::deque<Step>* steps : {&buffer->undo_, &buffer->redo_})
                if (!steps->empty() && &steps->front() != &kept &&
                    (!oldest || steps->front().made < oldest->front().made))
                    oldest = steps;
        if (!oldest)
            return;
        tally.drop(oldest->front());
        // Counted here, whichever buffer held it: this buffer's editor hands the memory back.
        release(oldest->front().removed);
        release(oldest->front().inserted);
        oldest->pop_front();
    }
}

void GlassTextBuffer::setText(const QString& text) {
    release(text_);
    text_ = text;
    dropSpares();
    edited_ = false;
    ++version_;
    clearHistory();
}

void GlassTextBuffer::clearHistory() {
    dropSteps(undo_);
    dropSteps(redo_);
    undo_.shrink_to_fit();
    redo_.shrink_to_fit();
    typingOpen_ = false;
}

bool GlassTextBuffer::wantsSpare() const {
    if (spareExpected_)
        return false;
    const std::size_t wanted = edited_ ? maximumSpares : 1;
    if (spares_.size() < wanted)
        return true;
    // Every spare still read elsewhere or too small for the text grown since: a fresh one replaces one.
    return std::none_of(spares_.begin(), spares_.end(), [this](const Spare& spare) { return isFree(spare); });
}

bool GlassTextBuffer::editCopies() const {
    return !text_.isDetached() &&
           std::none_of(spares_.begin(), spares_.end(), [this](const Spare& spare) { return isFree(spare); });
}

bool GlassTextBuffer::isFree(const Spare& spare) const {
    return spare.text.isDetached() && spare.text.capacity() >= text_.size() + spareSlack;
}

std::uint64_t GlassTextBuffer::startSpare() {
    spareExpected_ = true;
    expectedVersion_ = version_;
    expected_ = Spare{};
    return version_;
}

void GlassTextBuffer::adoptSpare(QString copy, std::uint64_t version) {
    if (!spareExpected_ || version != expectedVersion_) {
        release(copy);
        spareExpected_ = false;
        return;
    }
    spareExpected_ = false;
    expected_.text = std::move(copy);
    // In place of a spare nobody can use now (still read elsewhere, or too small).
    if (spares_.size() >= maximumSpares) {
        const auto unusable = std::find_if(spares_.begin(), spares_.end(),
                                           [this](const Spare& spare) { return !isFree(spare); });
        if (unusable == spares_.end()) {
            expected_ = Spare{};
            return;
        }
        spares_.erase(unusable);
    }
    spares_.push_back(std::move(expected_));
    expected_ = Spare{};
}

void GlassTextBuffer::dropSteps(std::deque<Step>& steps) {
    for (const Step& step : steps) {
        release(step.removed);
        release(step.inserted);
    }
    steps.clear();
}

void GlassTextBuffer::dropSpares() {
    for (const Spare& spare : spares_)
        release(spare.text);
    spareExpected_ = false;
    expected_ = Spare{};
    spares_.clear();
}

GlassTextBuffer::Change GlassTextBuffer::replace(qsizetype from, qsizetype to, const QString& inserted,
                                                 bool typing) {
    from = std::clamp<qsizetype>(from, 0, text_.size());
    to = std::clamp<qsizetype>(to, from, text_.size());
    dropSteps(redo_);
    const bool joins = typing && typingOpen_ && from == to && !undo_.empty() &&
                       undo_.back().position + undo_.back().inserted.size() == from &&
                       !inserted.contains(u'\n');
    if (joins) {
        apply(from, 0, inserted, nullptr);
        undo_.back().inserted += inserted;
    } else {
        Step step{from, {}, inserted, nextStep()};
        apply(from, to - from, inserted, &step.removed);
        undo_.push_back(std::move(step));
    }
    typingOpen_ = typing;
    const Change change{from, to - from, inserted.size(),
                        mayHoldBreak(inserted) || (!joins && mayHoldBreak(undo_.back().removed))};
    // Typing adds a few characters to a step already counted.
    if (!joins)
        keepHistoriesWithinBudget(undo_.back());
    return change;
}

bool GlassTextBuffer::Step::breaksChanged() const {
    return mayHoldBreak(removed) || mayHoldBreak(inserted);
}

std::optional<GlassTextBuffer::Change> GlassTextBuffer::undoChange() const {
    if (undo_.empty())
        return std::nullopt;
    const Step& step = undo_.back();
    return Change{step.position, step.inserted.size(), step.removed.size(), step.breaksChanged()};
}

std::optional<GlassTextBuffer::Change> GlassTextBuffer::redoChange() const {
    if (redo_.empty())
        return std::nullopt;
    const Step& step = redo_.back();
    return Change{step.position, step.removed.size(), step.inserted.size(), step.breaksChanged()};
}

std::optional<GlassTextBuffer::Change> GlassTextBuffer::undo() {
    const std::optional<Change> change = undoChange();
    if (!change)
        return change;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    typingOpen_ = false;
    apply(step.position, step.inserted.size(), step.removed, nullptr);
    redo_.push_back(std::move(step));
    // The text shown is another now: what the step held may count where the text did not.
    keepHistoriesWithinBudget(redo_.back());
    return change;
}

std::optional<GlassTextBuffer::Change> GlassTextBuffer::redo() {
    const std::optional<Change> change = redoChange();
    if (!change)
        return change;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    typingOpen_ = false;
    apply(step.position, step.removed.size(), step.inserted, nullptr);
    undo_.push_back(std::move(step));
    keepHistoriesWithinBudget(undo_.back());
    return change;
}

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

void GlassTextBuffer::remember(qsizetype position, qsizetype removedLength, qsizetype insertedLength) {
    ++version_;
    auto widen = [=](Spare& spare) {
        if (spare.from < 0) {
            spare.from = position;
            spare.spareEnd = position + removedLength;
            spare.textEnd = position + insertedLength;
            return;
        }
        // Past `unchanged` (in the text before this change) the spare and the text agree, shifted.
        const qsizetype unchanged = std::max(spare.textEnd, position + removedLength);
        spare.spareEnd += unchanged - spare.textEnd;
        spare.textEnd = unchanged + insertedLength - removedLength;
        spare.from = std::min(spare.from, position);
    };
    for (Spare& spare : spares_)
        widen(spare);
    if (spareExpected_)
        widen(expected_);
    std::erase_if(spares_, [](const Spare& spare) { return spare.textEnd - spare.from > maximumWindow; });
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
        edited_ = false;
        ++version_;
        return;
    }
    edited_ = true;
    if (removed)
        *removed = text_.sliced(position, removedLength);
    remember(position, removedLength, inserted.size());
    if (text_.isDetached()) {
        applyInPlace(text_, position, removedLength, inserted);
        return;
    }
    // A snapshot holds the text: bring a spare nobody holds up to date (its window written over) instead,
    // after this change is made to the text's pieces it takes.
    for (Spare& spare : spares_) {
        // Growing a spare would copy it here, as the fallback below does.
        if (!spare.text.isDetached() ||
            spare.text.capacity() < text_.size() - removedLength + inserted.size())
            continue;
        // The window's text as it is after this change: the text before it around the change.
        QString window;
        window.reserve(spare.textEnd - spare.from);
        const QStringView before(text_);
        window.append(before.sliced(spare.from, position - spare.from));
        window.append(inserted);
        const qsizetype after = position + removedLength;
        const qsizetype afterEnd = spare.textEnd - inserted.size() + removedLength;
        window.append(before.sliced(after, afterEnd - after));
        applyInPlace(spare.text, spare.from, spare.spareEnd - spare.from, window);
        std::swap(text_, spare.text);
        // The spare now holds the version just before this change.
        spare.spareEnd = position + removedLength;
        spare.textEnd = position + inserted.size();
        spare.from = position;
        return;
    }
    // None free (a worker still reads them): one copy, and the old version becomes a spare.
    QString fresh;
    const qsizetype newSize = text_.size() - removedLength + inserted.size();
    fresh.reserve(newSize + newSize / 8 + 4096);
    fresh.append(QStringView(text_).first(position));
    fresh.append(inserted);
    fresh.append(QStringView(text_).sliced(position + removedLength));
    if (spares_.size() >= maximumSpares)
        spares_.erase(std::max_element(spares_.begin(), spares_.end(), [](const Spare& a, const Spare& b) {
            return a.textEnd - a.from < b.textEnd - b.from;
        }));
    spares_.push_back({std::move(text_), position, position + removedLength, position + inserted.size()});
    text_ = std::move(fresh);
}
