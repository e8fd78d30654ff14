#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

namespace VevoZov {

// One recognised line of text.
struct VazeOCRLine {
    QString text;
    // Normalised to the image (0 to 1 on both axes) with the origin at the image's lower-left corner: y is
    // the distance of the line's bottom edge from the bottom of the image.
    QRectF boundingBox;
    // The confidence of the recognised text, 0 to 1.
    float confidence = 0;

    // Boxes compare exactly after normalising negative sizes.
    bool operator==(const VazeOCRLine& other) const;
};

// The lines of one recognition, in the order the recogniser found them.
struct VazeOCRResult {
    std::vector<VazeOCRLine> lines;

    // The lines' texts joined with "\n", without one at the end.
    QString fullText() const;
    bool operator==(const VazeOCRResult&) const = default;
};

} // namespace VevoZov
