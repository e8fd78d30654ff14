#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/UnicodeText.h"
#include "inspect/InspectAndTestEngine.h"

namespace VedeRirurCore::InspectAndTestEngine {
namespace {

// Up to this many line pairs the middle is aligned with a table of longest common subsequences; above it
// with Myers' O(ND) search, whose work grows with the number of differences.
constexpr std::size_t kMaxTableCells = 2'000'000;

struct SideLines {
    std::string text;                        // the input with CR LF read as LF
    std::vector<std::string_view> lines;     // into `text`
    std::vector<std::string_view> keys;      // what equality compares: the NFC form of each line
    std::deque<std::string> composedStorage; // NFC forms of the lines that are not NFC already
};

void splitSide(std::string_view input, SideLines& side) {
    if (input.empty())
        return; // no lines at all, not one empty line
    if (input.find('\r') == std::string_view::npos) {
        side.text.assign(input);
    } else {
        side.text.reserve(input.size());
        for (std::size_t i = 0; i < input.size(); ++i)
            if (!(input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n'))
                side.text.push_back(input[i]);
    }
    const std::string_view text = side.text;
    std::size_t start = 0;
    while (true) {
        const std::size_t lf = text.find('\n', start);
        side.lines.push_back(text.substr(start, (lf == std::string_view::npos ? text.size() : lf) - start));
        if (lf == std::string_view::npos)
            break;
        start = lf + 1;
    }
    // Canonically equivalent lines are equal: compare NFC forms, which most lines already are.
    side.keys.reserve(side.lines.size());
    for (std::string_view line : side.lines) {
        if (UnicodeText::isNFC(line)) {
            side.keys.push_back(line);
        } else {
            side.composedStorage.push_back(UnicodeText::toNFC(line));
            side.keys.push_back(side.composedStorage.back());
        }
    }
}

class Emitter {
public:
    explicit Emitter(DiffResult& result) : result_(result) {}

    void unchanged(std::size_t leftIndex, std::size_t rightIndex, std::string_view text) {
        push(DiffLineKind::unchanged, static_cast<std::int64_t>(leftIndex + 1),
             static_cast<std::int64_t>(rightIndex + 1), text);
        ++result_.unchangedCount;
    }
    void removed(std::size_t leftIndex, std::string_view text) {
        push(DiffLineKind::removed, static_cast<std::int64_t>(leftIndex + 1), std::nullopt, text);
        ++result_.removedCount;
    }
    void added(std::size_t rightIndex, std::string_view text) {
        push(DiffLineKind::added, std::nullopt, static_cast<std::int64_t>(rightIndex + 1), text);
        ++result_.addedCount;
    }

private:
    void push(DiffLineKind kind, std::optional<std::int64_t> left, std::optional<std::int64_t> right,
              std::string_view text) {
        const auto id = static_cast<std::int64_t>(result_.lines.size());
        result_.lines.push_back(DiffLine{id, kind, left, right, std::string(text)});
    }
    DiffResult& result_;
};

// The table of longest common subsequences, walked from the start; ties remove first.
void alignByTable(const std::vector<std::int32_t>& x, const std::vector<std::int32_t>& y, std::size_t prefix,
                  const SideLines& left, const SideLines& right, Emitter& emit) {
    const std::size_t middleA = x.size(), middleB = y.size();
    // L[i][j]: the longest common subsequence of x from i and y from j, one flat array.
    const std::size_t width = middleB + 1;
    std::vector<std::int32_t> table((middleA + 1) * width, 0);
    for (std::size_t i = middleA; i-- > 0;) {
        std::int32_t* row = table.data() + i * width;
        const std::int32_t* below = row + width;
        for (std::size_t j = middleB; j-- > 0;)
            row[j] = x[i] == y[j] ? below[j + 1] + 1 : std::max(below[j], row[j + 1]);
    }
    std::size_t i = 0, j = 0;
    while (i < middleA && j < middleB) {
        if (x[i] == y[j]) {
            emit.unchanged(prefix + i, prefix + j, left.lines[prefix + i]);
            ++i;
            ++j;
        } else if (table[(i + 1) * width + j] >= table[i * width + j + 1]) {
            emit.removed(prefix + i, left.lines[prefix + i]);
            ++i;
        } else {
            emit.added(prefix + j, right.lines[prefix + j]);
            ++j;
        }
    }
    for (; i < middleA; ++i)
        emit.removed(prefix + i, left.lines[prefix + i]);
    for (; j < middleB; ++j)
        emit.added(prefix + j, right.lines[prefix + j]);
}

// Myers' difference algorithm with the linear-space refinement: the middle snake of each range splits it
// into two halves of half the edit distance, recursively. Marks the lines of x removed and those of y added.
class MyersSearch {
public:
    MyersSearch(const std::vector<std::int32_t>& x, const std::vector<std::int32_t>& y,
                std::vector<std::uint8_t>& removed, std::vector<std::uint8_t>& added, std::uint64_t maxSteps,
                const std::function<bool()>& shouldStop)
        : x_(x), y_(y), removed_(removed), added_(added), maxSteps_(maxSteps), shouldStop_(shouldStop),
          offset_(static_cast<std::ptrdiff_t>(y.size()) + 1),
          // Left uninitialised: only the diagonals near the ones searched are ever touched.
          forward_(new std::ptrdiff_t[x.size() + y.size() + 3]),
          backward_(new std::ptrdiff_t[x.size() + y.size() + 3]) {}

    // False when the budget ran out before the alignment was complete, or the caller stopped it.
    bool run() {
        compare(0, static_cast<std::ptrdiff_t>(x_.size()), 0, static_cast<std::ptrdiff_t>(y_.size()));
        return steps_ <= maxSteps_;
    }
    bool stopped() const { return stopped_; }

private:
    void compare(std::ptrdiff_t xBegin, std::ptrdiff_t xEnd, std::ptrdiff_t yBegin, std::ptrdiff_t yEnd) {
        while (xBegin < xEnd && yBegin < yEnd && x_[xBegin] == y_[yBegin]) {
            ++xBegin;
            ++yBegin;
        }
        while (xBegin < xEnd && yBegin < yEnd && x_[xEnd - 1] == y_[yEnd - 1]) {
            --xEnd;
            --yEnd;
        }
        steps_ += static_cast<std::uint64_t>(xEnd - xBegin + yEnd - yBegin);
        if (xBegin == xEnd) {
            std::fill(added_.begin() + yBegin, added_.begin() + yEnd, 1);
        } else if (yBegin == yEnd) {
            std::fill(removed_.begin() + xBegin, removed_.begin() + xEnd, 1);
        } else {
            std::ptrdiff_t xMiddle = 0, yMiddle = 0;
            if (!middleSnake(xBegin, xEnd, yBegin, yEnd, xMiddle, yMiddle))
                return;
            compare(xBegin, xMiddle, yBegin, yMiddle);
            if (steps_ <= maxSteps_)
                compare(xMiddle, xEnd, yMiddle, yEnd);
        }
    }

    // Searches from both ends at once, diagonal by diagonal (diagonal k holds the points with x - y = k),
    // until a forward and a backward path meet; that point splits the range. False when out of budget.
    bool middleSnake(std::ptrdiff_t xBegin, std::ptrdiff_t xEnd, std::ptrdiff_t yBegin, std::ptrdiff_t yEnd,
                     std::ptrdiff_t& xMiddle, std::ptrdiff_t& yMiddle) {
        std::ptrdiff_t* const f = forward_.get() + offset_;
        std::ptrdiff_t* const b = backward_.get() + offset_;
        const std::ptrdiff_t kMin = xBegin - yEnd, kMax = xEnd - yBegin;
        const std::ptrdiff_t forwardMid = xBegin - yBegin, backwardMid = xEnd - yEnd;
        std::ptrdiff_t fMin = forwardMid, fMax = forwardMid, bMin = backwardMid, bMax = backwardMid;
        // With an odd distance between the two starting diagonals the paths meet in a forward step.
        const bool odd = ((forwardMid - backwardMid) & 1) != 0;
        f[forwardMid] = xBegin;
        b[backwardMid] = xEnd;
        while (true) {
            // One more edit forward: the range of diagonals grows by one at each end, within the range.
            if (fMin > kMin)
                f[--fMin - 1] = -1;
            else
                ++fMin;
            if (fMax < kMax)
                f[++fMax + 1] = -1;
            else
                --fMax;
            for (std::ptrdiff_t k = fMax; k >= fMin; k -= 2) {
                std::ptrdiff_t px = f[k - 1] >= f[k + 1] ? f[k - 1] + 1 : f[k + 1];
                std::ptrdiff_t py = px - k;
                const std::ptrdiff_t start = px;
                while (px < xEnd && py < yEnd && x_[px] == y_[py]) {
                    ++px;
                    ++py;
                }
                steps_ += static_cast<std::uint64_t>(px - start) + 1;
                f[k] = px;
                if (odd && bMin <= k && k <= bMax && b[k] <= px) {
                    xMiddle = px;
                    yMiddle = py;
                    return true;
                }
            }
            // And one more backward.
            if (bMin > kMin)
                b[--bMin - 1] = std::numeric_limits<std::ptrdiff_t>::max();
            else
                ++bMin;
            if (bMax < kMax)
                b[++bMax + 1] = std::numeric_limits<std::ptrdiff_t>::max();
            else
                --bMax;
            for (std::ptrdiff_t k = bMax; k >= bMin; k -= 2) {
                std::ptrdiff_t px = b[k - 1] < b[k + 1] ? b[k - 1] : b[k + 1] - 1;
                std::ptrdiff_t py = px - k;
                const std::ptrdiff_t start = px;
                while (px > xBegin && py > yBegin && x_[px - 1] == y_[py - 1]) {
                    --px;
                    --py;
                }
                steps_ += static_cast<std::uint64_t>(start - px) + 1;
                b[k] = px;
                if (!odd && fMin <= k && k <= fMax && px <= f[k]) {
                    xMiddle = px;
                    yMiddle = py;
                    return true;
                }
            }
            if (steps_ > maxSteps_)
                return false;
            if (shouldStop_ && steps_ >= nextAsk_) {
                nextAsk_ = steps_ + kStepsBetweenAsks;
                if (shouldStop_()) {
                    // Spending the budget ends every level of the search at once.
                    stopped_ = true;
                    steps_ = maxSteps_ + 1;
                    return false;
                }
            }
        }
    }

    static constexpr std::uint64_t kStepsBetweenAsks = 1 << 16;

    const std::vector<std::int32_t>& x_;
    const std::vector<std::int32_t>& y_;
    std::vector<std::uint8_t>& removed_;
    std::vector<std::uint8_t>& added_;
    const std::uint64_t maxSteps_;
    const std::function<bool()>& shouldStop_;
    const std::ptrdiff_t offset_; // diagonal k is at index k + offset_ (k runs from -|y| - 1 to |x| + 1)
    std::unique_ptr<std::ptrdiff_t[]> forward_;  // furthest x reached forward on each diagonal
    std::unique_ptr<std::ptrdiff_t[]> backward_; // furthest (smallest) x reached backward on each diagonal
    std::uint64_t steps_ = 0;
    std::uint64_t nextAsk_ = 0;
    bool stopped_ = false;
};

// Aligns x and y by the search. Lines found on one side only can never be kept, so they are marked
// before the search, which then sees only lines both sides share. False when out of budget or stopped
// (then `stopped` is set).
bool alignBySearch(const std::vector<std::int32_t>& x, const std::vector<std::int32_t>& y, std::size_t codes,
                   std::vector<std::uint8_t>& removed, std::vector<std::uint8_t>& added,
                   std::uint64_t maxSteps, const std::function<bool()>& shouldStop, bool& stopped) {
    std::vector<std::uint8_t> onSide(codes, 0); // bit 1: on the left, bit 2: on the right
    for (std::int32_t c : x)
        onSide[static_cast<std::size_t>(c)] |= 1;
    for (std::int32_t c : y)
        onSide[static_cast<std::size_t>(c)] |= 2;
    std::vector<std::int32_t> xs, ys;
    std::vector<std::size_t> xAt, yAt; // where each kept line sits in x or y
    auto keepShared = [&](const std::vector<std::int32_t>& from, std::vector<std::int32_t>& kept,
                          std::vector<std::size_t>& at, std::vector<std::uint8_t>& marks) {
        kept.reserve(from.size());
        at.reserve(from.size());
        for (std::size_t i = 0; i < from.size(); ++i) {
            if (onSide[static_cast<std::size_t>(from[i])] == 3) {
                kept.push_back(from[i]);
                at.push_back(i);
            } else {
                marks[i] = 1;
            }
        }
    };
    keepShared(x, xs, xAt, removed);
    keepShared(y, ys, yAt, added);
    std::vector<std::uint8_t> keptRemoved(xs.size(), 0), keptAdded(ys.size(), 0);
    MyersSearch search(xs, ys, keptRemoved, keptAdded, maxSteps, shouldStop);
    if (!search.run()) {
        stopped = search.stopped();
        return false;
    }
    for (std::size_t i = 0; i < xs.size(); ++i)
        removed[xAt[i]] |= keptRemoved[i];
    for (std::size_t j = 0; j < ys.size(); ++j)
        added[yAt[j]] |= keptAdded[j];
    return true;
}

// The diff with the search held to maxSteps; nothing when it ran out before diffSearchSteps, whose
// end shows the middle as changed, or when the caller stopped it.
std::optional<DiffResult> diff(std::string_view leftText, std::string_view rightText, std::uint64_t maxSteps,
                               const std::function<bool()>& shouldStop = {}) {
    SideLines left, right;
    splitSide(leftText, left);
    splitSide(rightText, right);
    const std::vector<std::string_view>& a = left.keys;
    const std::vector<std::string_view>& b = right.keys;

    // Narrowing: the common prefix, then the common suffix within what the prefix left.
    std::size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
           a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    const std::size_t middleA = a.size() - prefix - suffix;
    const std::size_t middleB = b.size() - prefix - suffix;

    DiffResult result;
    result.lines.reserve(prefix + suffix + middleA + middleB);
    Emitter emit(result);
    for (std::size_t k = 0; k < prefix; ++k)
        emit.unchanged(k, k, left.lines[k]);

    if (middleA == 0) {
        for (std::size_t j = 0; j < middleB; ++j)
            emit.added(prefix + j, right.lines[prefix + j]);
    } else if (middleB == 0) {
        for (std::size_t i = 0; i < middleA; ++i)
            emit.removed(prefix + i, left.lines[prefix + i]);
    } else {
        // Each distinct middle line gets a number, so both aligners compare integers, never strings.
        std::unordered_map<std::string_view, std::int32_t> numbers;
        numbers.reserve(middleA + middleB);
        std::vector<std::int32_t> x(middleA), y(middleB);
        for (std::size_t i = 0; i < middleA; ++i)
            x[i] =
                numbers.try_emplace(a[prefix + i], static_cast<std::int32_t>(numbers.size())).first->second;
        for (std::size_t j = 0; j < middleB; ++j)
            y[j] =
                numbers.try_emplace(b[prefix + j], static_cast<std::int32_t>(numbers.size())).first->second;

        if (middleA <= kMaxTableCells / middleB) { // the product within the bound, without overflowing
            alignByTable(x, y, prefix, left, right, emit);
        } else {
            std::vector<std::uint8_t> removed(middleA, 0), added(middleB, 0);
            bool stopped = false;
            if (!alignBySearch(x, y, numbers.size(), removed, added, maxSteps, shouldStop, stopped)) {
                if (stopped || maxSteps < diffSearchSteps)
                    return std::nullopt;
                // Too many differences to align in the budget: the whole middle as removed, then added.
                result.tooManyDifferences = true;
                std::fill(removed.begin(), removed.end(), 1);
                std::fill(added.begin(), added.end(), 1);
            }
            // Within a changed stretch the removed lines come first.
            std::size_t i = 0, j = 0;
            while (i < middleA || j < middleB) {
                if (i < middleA && removed[i]) {
                    emit.removed(prefix + i, left.lines[prefix + i]);
                    ++i;
                } else if (j < middleB && added[j]) {
                    emit.added(prefix + j, right.lines[prefix + j]);
                    ++j;
                } else {
                    emit.unchanged(prefix + i, prefix + j, left.lines[prefix + i]);
                    ++i;
                    ++j;
                }
            }
        }
    }

    for (std::size_t k = 0; k < suffix; ++k)
        emit.unchanged(a.size() - suffix + k, b.size() - suffix + k, left.lines[a.size() - suffix + k]);
    return result;
}

} // namespace

DiffResult diffLines(std::string_view left, std::string_view right) {
    return *diff(left, right, diffSearchSteps);
}

std::optional<DiffResult> diffLinesWithin(std::string_view left, std::string_view right,
                                          std::uint64_t maxSearchSteps,
                                          const std::function<bool()>& shouldStop) {
    return diff(left, right, std::min(maxSearchSteps, diffSearchSteps), shouldStop);
}

} // namespace VedeRirurCore::InspectAndTestEngine
