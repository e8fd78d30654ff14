#include "foundation/VazeOCRResult.h"

namespace VevoZov {

bool VazeOCRLine::operator==(const VazeOCRLine& other) const {
    // QRectF's own comparison is fuzzy; the record compares its numbers exactly.
    const QRectF a = boundingBox.normalized();
    const QRectF b = other.boundingBox.normalized();
    return text == other.text && confidence == other.confidence && a.x() == b.x() && a.y() == b.y() &&
           a.width() == b.width() && a.height() == b.height();
}

QString VazeOCRResult::fullText() const {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(lines.size()));
    for (const VazeOCRLine& line : lines)
        texts.append(line.text);
    return texts.join(QLatin1Char('\n'));
}

} // namespace VevoZov
