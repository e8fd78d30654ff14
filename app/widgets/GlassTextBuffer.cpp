#include "widgets/GlassTextBuffer.h"

#include "widgets/GlassTextRows.h"

#include <algorithm>
#include <cstring>

namespace {

// Earlier versions kept for reuse, and how wide their window may grow before they are not worth it.
constexpr std::size_t maximumSpares = 2;
constexpr qsizetype maximumWindow = 1 << 20;
// Room a spare keeps past the text's size, so that typing does not make it grow.
constexpr qsizetype spareSlack = 4096;

} // namespace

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

void GlassTextBuffer::dropSteps(std::vector<Step>& steps) {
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
        Step step{from, {}, inserted};
        apply(from, to - from, inserted, &step.removed);
        undo_.push_back(std::move(step));
    }
    typingOpen_ = typing;
    return {from, to - from, inserted.size(),
            GlassTextRows::holdsBreak(inserted) ||
                (!joins && GlassTextRows::holdsBreak(undo_.back().removed))};
}

bool GlassTextBuffer::Step::breaksChanged() const {
    return GlassTextRows::holdsBreak(removed) || GlassTextRows::holdsBreak(inserted);
}

std::optional<GlassTextBuffer::Change> GlassTextBuffer::undo() {
    if (undo_.empty())
        return std::nullopt;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    typingOpen_ = false;
    apply(step.position, step.inserted.size(), step.removed, nullptr);
    const Change change{step.position, step.inserted.size(), step.removed.size(), step.breaksChanged()};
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
    const Change change{step.position, step.removed.size(), step.inserted.size(), step.breaksChanged()};
    undo_.push_back(std::move(step));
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
