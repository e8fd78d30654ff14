#pragma once

#include <vector>

namespace VevoZov {

// A fixed-length description of an image's look, for telling similar images from different ones. It
// survives changes of brightness, size and lossy recompression; it says nothing about the image's content.
struct VazeFeaturePrint {
    std::vector<float> values;

    // 0 for identical prints, growing as the images differ (at most about 2). Prints of different lengths
    // (which this build never makes) are as far apart as can be.
    float distance(const VazeFeaturePrint& other) const;
    bool operator==(const VazeFeaturePrint&) const = default;
};

} // namespace VevoZov
