#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <utility>
#include <vector>

namespace VedeRirurTest {

// The characters of a one-line text as a line of that direction shows them, from left to right; characters
// without a glyph of their own (direction isolates and marks) are left out.
inline QString visualOrder(const QString& text, Qt::LayoutDirection direction, const QFont& font = QFont()) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1e6);
    layout.endLayout();
    std::vector<std::pair<qreal, QChar>> placed;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].category() == QChar::Other_Format)
            continue;
        const QList<QGlyphRun> runs = layout.glyphRuns(i, 1);
        if (runs.isEmpty() || runs.front().positions().isEmpty())
            continue;
        placed.emplace_back(runs.front().positions().front().x(), text[i]);
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QString shown;
    for (const auto& [x, character] : placed)
        shown += character;
    return shown;
}

} // namespace VedeRirurTest
