/*
 * Converts a screen rectangle to and from its JSON record. The four-number constructor clamps the
 * size, and the QRectF constructor passes through it. read instead assigns the four numbers
 * straight into a default rectangle, so a negative width stays as written. toJSON and fromJSON
 * hand write and read to the suite's generic record encoder and decoder.
 */
#include "suite/VazeScreenRect.h"

#include "suite/VazeSuiteLiveRecord.h"

namespace VevoZov {

VazeScreenRect::VazeScreenRect(double x, double y, double width, double height)
    : x(x), y(y), width(vazeSuiteFloor(width, 0.0)), height(vazeSuiteFloor(height, 0.0)) {}

VazeScreenRect::VazeScreenRect(const QRectF& rect)
    : VazeScreenRect(rect.x(), rect.y(), rect.width(), rect.height()) {}

void VazeScreenRect::write(VazeSuiteJSONWriter& writer) const {
    writer.number("x", x);
    writer.number("y", y);
    writer.number("width", width);
    writer.number("height", height);
}

VazeScreenRect VazeScreenRect::read(VazeSuiteJSONReader& reader) {
    VazeScreenRect rect;
    rect.x = reader.requiredNumber(QStringLiteral("x"));
    rect.y = reader.requiredNumber(QStringLiteral("y"));
    rect.width = reader.requiredNumber(QStringLiteral("width"));
    rect.height = reader.requiredNumber(QStringLiteral("height"));
    return rect;
}

std::optional<QByteArray> VazeScreenRect::toJSON() const {
    return vazeSuiteEncodeRecord(*this);
}

std::optional<VazeScreenRect> VazeScreenRect::fromJSON(QByteArrayView json) {
    return vazeSuiteDecodeRecord<VazeScreenRect>(json);
}

} // namespace VevoZov
