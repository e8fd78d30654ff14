#pragma once

// A reader walking a text line by line: what "line before, at and after" answer must agree with one walk
// from the first line to the end, wherever the offset asked is.

#include "design/VazeTextAccessible.h"

#include <QAccessible>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

struct AskedLine {
    QString text;
    int start = -1;
    int end = -1;
};

using LineAsker = std::function<AskedLine(VevoZov::VazeTextSide side, int offset)>;

// A text interface's line answers, as a reader asks them.
inline LineAsker linesOf(QAccessibleTextInterface* read) {
    return [read](VevoZov::VazeTextSide side, int offset) {
        AskedLine line;
        const auto type = QAccessible::LineBoundary;
        switch (side) {
        case VevoZov::VazeTextSide::before:
            line.text = read->textBeforeOffset(offset, type, &line.start, &line.end);
            break;
        case VevoZov::VazeTextSide::at:
            line.text = read->textAtOffset(offset, type, &line.start, &line.end);
            break;
        case VevoZov::VazeTextSide::after:
            line.text = read->textAfterOffset(offset, type, &line.start, &line.end);
            break;
        }
        return line;
    };
}

// Walks from the line at 0 by "line after" until there is none: each line starts where the one before
// ended, holds what the text holds there and is at most `longest` long, and the last one ends at the end.
inline std::vector<AskedLine> walkLines(const LineAsker& ask, const QString& text, int longest) {
    std::vector<AskedLine> lines;
    AskedLine line = ask(VevoZov::VazeTextSide::at, 0);
    int reached = 0;
    while (line.start >= 0) {
        if (line.start != reached || line.end <= line.start || line.end - line.start > longest ||
            line.text != text.sliced(line.start, line.end - line.start)) {
            ADD_FAILURE() << "after the line ending at " << reached << " came " << line.start << ".."
                          << line.end;
            return lines;
        }
        lines.push_back(line);
        reached = line.end;
        line = ask(VevoZov::VazeTextSide::after, line.start);
    }
    EXPECT_EQ(reached, text.size()) << "the walk stopped early";
    return lines;
}

// For each offset, "line at" is the walked line holding it and "before" and "after" are its neighbours in
// the walk; at the text's end the current line is the last one (or the empty one after a last line break).
inline void expectLinesFollowTheWalk(const LineAsker& ask, const QString& text,
                                     const std::vector<AskedLine>& lines, const std::vector<int>& offsets) {
    const auto size = static_cast<int>(text.size());
    const auto count = static_cast<int>(lines.size());
    std::size_t next = 0;
    for (const int offset : offsets) {
        int current = -1;
        if (offset < size) {
            while (next < lines.size() && lines[next].end <= offset)
                ++next;
            while (next > 0 && lines[next].start > offset)
                --next;
            current = static_cast<int>(next);
        } else if (!text.endsWith(u'\n')) {
            current = count - 1;
        }
        auto expect = [&](VevoZov::VazeTextSide side, int index) {
            const AskedLine got = ask(side, offset);
            const AskedLine want =
                index >= 0 && index < count ? lines[static_cast<std::size_t>(index)] : AskedLine{};
            EXPECT_EQ(std::pair(got.start, got.end), std::pair(want.start, want.end))
                << "side " << int(side) << " at " << offset;
            EXPECT_EQ(got.text, want.text) << "side " << int(side) << " at " << offset;
        };
        expect(VevoZov::VazeTextSide::at, current);
        expect(VevoZov::VazeTextSide::before, current >= 0 ? current - 1 : count - 1);
        expect(VevoZov::VazeTextSide::after, current >= 0 ? current + 1 : count);
        if (testing::Test::HasFailure())
            return;
    }
}

// Every offset from 0 to the end.
inline std::vector<int> everyOffset(const QString& text) {
    std::vector<int> offsets(static_cast<std::size_t>(text.size()) + 1);
    for (std::size_t i = 0; i < offsets.size(); ++i)
        offsets[i] = static_cast<int>(i);
    return offsets;
}

// The offsets at and beside the bounds of walked lines, and in their middles, and the end.
inline std::vector<int> offsetsAroundLines(const std::vector<AskedLine>& lines, const QString& text) {
    std::vector<int> offsets;
    for (const AskedLine& line : lines)
        for (const int offset : {line.start, line.start + 1, (line.start + line.end) / 2, line.end - 1})
            if (offsets.empty() || offset > offsets.back())
                offsets.push_back(offset);
    offsets.push_back(static_cast<int>(text.size()));
    return offsets;
}
