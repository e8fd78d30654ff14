// Two texts (split at the first NUL byte) diffed: counts add up and unchanged lines pair in order, and a
// search held to fewer steps gives the same diff or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "inspect/InspectAndTestEngine.h"

using namespace VedeRirurCore;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Without a NUL byte, `cut` is npos, so the whole input is the left text and the right one is
    // empty. For example, "a\nb\0c" gives left "a\nb" and right "c".
    const std::size_t cut = input.find('\0');
    const std::string_view left = input.substr(0, cut);
    const std::string_view right = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    const DiffResult result = InspectAndTestEngine::diffLines(left, right);
    // The counters start at zero, so the first numbered line on each side must be 1.
    std::int64_t added = 0, removed = 0, unchanged = 0, lastLeft = 0, lastRight = 0;
    for (std::size_t k = 0; k < result.lines.size(); ++k) {
        const DiffLine& line = result.lines[k];
        // Ids must run 0, 1, 2, … in list order.
        if (line.id != static_cast<std::int64_t>(k))
            std::abort();
        if (line.leftLineNumber) {
            // Each side's numbers must rise by exactly one wherever present, so every line of that
            // side appears once, in order, with no gap.
            if (*line.leftLineNumber != lastLeft + 1)
                std::abort();
            lastLeft = *line.leftLineNumber;
        }
        if (line.rightLineNumber) {
            if (*line.rightLineNumber != lastRight + 1)
                std::abort();
            lastRight = *line.rightLineNumber;
        }
        (line.kind == DiffLineKind::added     ? added
         : line.kind == DiffLineKind::removed ? removed
                                              : unchanged)++;
    }
    if (added != result.addedCount || removed != result.removedCount || unchanged != result.unchangedCount)
        std::abort();
    // The input's size serves as the step limit. An empty answer means the limit was hit, but any
    // answer given must equal the unlimited diff.
    const std::optional<DiffResult> within = InspectAndTestEngine::diffLinesWithin(left, right, size);
    if (within && *within != result)
        std::abort();
    return 0;
}
