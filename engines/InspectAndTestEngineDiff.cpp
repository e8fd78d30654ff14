#include <algorithm>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "InspectAndTestEngine.h"
#include "UnicodeText.h"

namespace VedeRirurCore::InspectAndTestEngine {
namespace {

// Above this many line pairs the middle is reported as removed-then-added instead of walked.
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

} // namespace

DiffResult diffLines(std::string_view leftText, std::string_view rightText) {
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
    } else if (middleA > kMaxTableCells / middleB) { // the product above the bound, without overflowing
        for (std::size_t i = 0; i < middleA; ++i)
            emit.removed(prefix + i, left.lines[prefix + i]);
        for (std::size_t j = 0; j < middleB; ++j)
            emit.added(prefix + j, right.lines[prefix + j]);
    } else {
        // Each distinct middle line gets a number, so the table compares integers, never strings.
        std::unordered_map<std::string_view, std::int32_t> numbers;
        numbers.reserve(middleA + middleB);
        std::vector<std::int32_t> x(middleA), y(middleB);
        for (std::size_t i = 0; i < middleA; ++i)
            x[i] =
                numbers.try_emplace(a[prefix + i], static_cast<std::int32_t>(numbers.size())).first->second;
        for (std::size_t j = 0; j < middleB; ++j)
            y[j] =
                numbers.try_emplace(b[prefix + j], static_cast<std::int32_t>(numbers.size())).first->second;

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
                emit.removed(prefix + i, left.lines[prefix + i]); // ties remove first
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

    for (std::size_t k = 0; k < suffix; ++k)
        emit.unchanged(a.size() - suffix + k, b.size() - suffix + k, left.lines[a.size() - suffix + k]);
    return result;
}

} // namespace VedeRirurCore::InspectAndTestEngine
